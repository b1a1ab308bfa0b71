/*
 * Makes, stores and checks the pairing code, the devices' tokens and the staff's password, which
 * lie in their files as hashes. make_pair_code stores a code and take_pair_code accepts it once;
 * add_device makes a token, and device_of_token later finds the device by the token's hash. The
 * code and the devices' list are changed under one lock, held from before the read until after the
 * write. Files are replaced whole and then given to the data folder's owner, so that a command run
 * as root leaves them readable to the service.
 */
#include "centre/secrets.h"

#include <sodium.h>

#include <array>
#include <charconv>

#include "centre/service_platform.h"
#include "formats/csv.h"
#include "formats/lines.h"
#include "os/durable_file.h"
#include "logs/log_file.h"

namespace centre {

namespace {

constexpr std::size_t HASH_BYTES = crypto_generichash_BYTES;  // 32
constexpr std::size_t TOKEN_BYTES = 32;

// Odd lengths are refused, and so is text that stops being hex part way, since the bytes written
// must fill the vector. "0af3" gives two bytes.
std::optional<std::vector<unsigned char>> from_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> bytes(hex.size() / 2);
    std::size_t written = 0;
    if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &written, nullptr) != 0 ||
        written != bytes.size())
        return std::nullopt;
    return bytes;
}

// With a key the hash depends on it too: the pairing code uses its salt as the key. Tokens are
// hashed without one, so that a token's hash can be compared with every device's stored hash.
std::array<unsigned char, HASH_BYTES> hash_of(std::string_view text, const unsigned char* key = nullptr,
                                              std::size_t key_size = 0) {
    std::array<unsigned char, HASH_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       key, key_size);
    return out;
}

// Gives -1 for anything that is not wholly a number. Read as a code's end, that is long past, so
// the code is not accepted.
std::int64_t to_int(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

// The stored code: salt, hash of the code under the salt, its end, wrong tries.
struct StoredCode {
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
    std::int64_t expires = 0;
    int failures = 0;
};

// A missing file and a malformed one both read as no code. The hash must have exactly HASH_BYTES
// bytes, because take_pair_code compares that many without looking at the size again.
std::optional<StoredCode> read_code(const std::filesystem::path& file) {
    const std::optional<std::string> text = os::durable_file::read(file);
    if (!text) return std::nullopt;
    std::string_view line(*text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const auto fields = formats::split_csv_line(line);
    if (!fields || fields->size() != 4) return std::nullopt;
    StoredCode code;
    auto salt = from_hex((*fields)[0]);
    auto hash = from_hex((*fields)[1]);
    if (!salt || !hash || hash->size() != HASH_BYTES) return std::nullopt;
    code.salt = std::move(*salt);
    code.hash = std::move(*hash);
    code.expires = to_int((*fields)[2]);
    code.failures = static_cast<int>(to_int((*fields)[3]));
    return code;
}

// The field order must stay the one read_code expects. replace_private gives an error that tests
// true on failure, so false here means the code was not stored or could not be given to the
// folder's owner.
bool write_code(const std::filesystem::path& file, const StoredCode& code) {
    const std::string line = formats::csv_line({to_hex(code.salt.data(), code.salt.size()),
                                                to_hex(code.hash.data(), code.hash.size()),
                                                std::to_string(code.expires), std::to_string(code.failures)});
    // Six digits are found quickly from their hash: only the centre's user reads it.
    if (os::durable_file::replace_private(file, line)) return false;
    return owned_like_folder(file);
}

// Held across each change of the pairing code and of the devices' list,
// which the service and the command line (--pair-code, --revoke) make from
// processes of their own: none is lost to another's.
logs::log_file::HeldLock hold_secrets(const std::filesystem::path& data) {
    const std::filesystem::path file = data / SECRETS_LOCK_FILE;
    logs::log_file::Status status;
    logs::log_file::HeldLock lock = logs::log_file::lock_side_files(file, true, status);
    // The lock file may just have been made by root from the command line; the service must be
    // able to open it as well.
    if (lock.held()) owned_like_folder(file);
    return lock;
}

}  // namespace

bool start_crypto() { return sodium_init() >= 0; }

// sodium_bin2hex ends its text with a zero byte, which needs room and is then dropped: 4 bytes
// take 9 characters and leave 8.
std::string to_hex(const unsigned char* bytes, std::size_t count) {
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return hex;
}

std::optional<std::string> make_pair_code(const std::filesystem::path& data, std::int64_t now) {
    // Adding 1000000 keeps the leading zeros: a draw of 42 gives "1000042", and without its first
    // character "000042".
    std::string code = std::to_string(1000000 + randombytes_uniform(1000000)).substr(1);
    StoredCode stored;
    stored.salt.resize(crypto_generichash_KEYBYTES);
    randombytes_buf(stored.salt.data(), stored.salt.size());
    const auto hash = hash_of(code, stored.salt.data(), stored.salt.size());
    stored.hash.assign(hash.begin(), hash.end());
    stored.expires = now + PAIR_CODE_SECONDS;
    // Taken after the hashing, so it is held just for the write. The new file replaces the old
    // one, and its count of wrong tries starts at 0.
    const logs::log_file::HeldLock lock = hold_secrets(data);
    if (!lock.held() || !write_code(data / PAIR_FILE, stored)) return std::nullopt;
    return code;
}

// The lock covers the whole check. Without it two callers could both take the same code, or both
// add their wrong try to the same old count.
PairCheck take_pair_code(const std::filesystem::path& data, std::string_view code, std::int64_t now) {
    const std::filesystem::path file = data / PAIR_FILE;
    const logs::log_file::HeldLock lock = hold_secrets(data);
    if (!lock.held()) return PairCheck::none;
    std::optional<StoredCode> stored = read_code(file);
    // A code made at 1000 ends at 1600: it is good at 1599 and not at 1600. After ten wrong tries
    // even the right code gets none.
    if (!stored || now >= stored->expires || stored->failures >= PAIR_CODE_TRIES) return PairCheck::none;
    const auto hash = hash_of(code, stored->salt.data(), stored->salt.size());
    // The code counts as taken only if its file could be removed; otherwise it could be used
    // again.
    if (sodium_memcmp(hash.data(), stored->hash.data(), HASH_BYTES) == 0) {
        // Gone before the token is given: a code is traded once.
        return os::durable_file::remove(file) ? PairCheck::taken : PairCheck::none;
    }
    ++stored->failures;
    write_code(file, *stored);
    return PairCheck::wrong;
}

// No file means no devices yet. The first line is skipped as the header without being read, and
// lines without exactly four fields are left out.
std::vector<Device> load_devices(const std::filesystem::path& data) {
    std::vector<Device> devices;
    const std::optional<std::string> text = os::durable_file::read(data / DEVICES_FILE);
    if (!text) return devices;
    std::string_view rest(*text);
    bool header = true;
    while (!rest.empty()) {
        const std::string_view line = formats::next_line(rest);
        if (header) {
            header = false;
            continue;
        }
        const auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() != 4) continue;
        devices.push_back({(*fields)[0], (*fields)[1], (*fields)[2], (*fields)[3]});
    }
    return devices;
}

// Takes no lock itself: a caller that loaded the list to change it must hold the lock from before
// the load. The field order must match DEVICES_HEADER and load_devices.
bool save_devices(const std::filesystem::path& data, const std::vector<Device>& devices) {
    std::string text = std::string(DEVICES_HEADER) + "\r\n";
    for (const Device& d : devices) text += formats::csv_line({d.id, d.token_hash, d.paired_at, d.revoked_at});
    return !os::durable_file::replace_private(data / DEVICES_FILE, text) && owned_like_folder(data / DEVICES_FILE);
}

// The list is loaded after the lock is held, so a device revoked or added meanwhile by another
// process is not overwritten.
std::optional<NewDevice> add_device(const std::filesystem::path& data, std::string_view now_text) {
    const logs::log_file::HeldLock lock = hold_secrets(data);
    if (!lock.held()) return std::nullopt;
    std::vector<Device> devices = load_devices(data);
    std::array<unsigned char, TOKEN_BYTES> token{};
    randombytes_buf(token.data(), token.size());
    NewDevice added;
    added.token = to_hex(token.data(), token.size());
    sodium_memzero(token.data(), token.size());
    // The hash is of the hex text, not of the raw bytes, because device_of_token hashes the token
    // as text.
    const auto hash = hash_of(added.token);
    added.device.token_hash = to_hex(hash.data(), hash.size());
    added.device.paired_at = std::string(now_text);
    // Four random bytes make the 8-digit id. It is drawn again while a listed device has it,
    // revoked ones included, so an id in the list names one device.
    for (bool unique = false; !unique;) {
        unsigned char id[4];
        randombytes_buf(id, sizeof id);
        added.device.id = to_hex(id, sizeof id);
        unique = true;
        for (const Device& d : devices) unique = unique && d.id != added.device.id;
    }
    devices.push_back(added.device);
    // The token is returned only once its hash is stored; after a failed save the caller gets
    // nothing.
    if (!save_devices(data, devices)) return std::nullopt;
    return added;
}

std::optional<Device> device_of_token(const std::vector<Device>& devices, std::string_view token) {
    const auto hash = hash_of(token);
    std::optional<Device> found;
    // Every stored hash is compared, each in constant time.
    for (const Device& d : devices) {
        const auto stored = from_hex(d.token_hash);
        // The comparison reads HASH_BYTES from both sides, so a stored hash of another length must
        // be passed over first.
        if (!stored || stored->size() != HASH_BYTES) continue;
        if (sodium_memcmp(stored->data(), hash.data(), HASH_BYTES) == 0 && d.revoked_at.empty()) found = d;
    }
    return found;
}

// The device stays in the list with the time it was revoked. Revoking it again keeps the first
// time and still succeeds; an unknown id writes nothing.
bool revoke_device(const std::filesystem::path& data, std::string_view id, std::string_view now_text) {
    const logs::log_file::HeldLock lock = hold_secrets(data);
    if (!lock.held()) return false;
    std::vector<Device> devices = load_devices(data);
    bool found = false;
    for (Device& d : devices) {
        if (d.id != id) continue;
        found = true;
        if (d.revoked_at.empty()) d.revoked_at = std::string(now_text);
    }
    return found && save_devices(data, devices);
}

// The string libsodium makes holds its own salt and cost settings, so nothing else has to be
// stored to check a password later. Hashing can fail for want of memory, and the old password then
// stays.
bool set_password(const std::filesystem::path& data, std::string_view password) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    return !os::durable_file::replace_private(data / PASSWORD_FILE, std::string(hash) + "\n") &&
           owned_like_folder(data / PASSWORD_FILE);
}

// The line end added by set_password is taken off first, as the verifier expects the bare hash
// string.
bool password_matches(const std::filesystem::path& data, std::string_view password) {
    std::optional<std::string> stored = os::durable_file::read(data / PASSWORD_FILE);
    if (!stored) return false;
    while (!stored->empty() && (stored->back() == '\n' || stored->back() == '\r')) stored->pop_back();
    return crypto_pwhash_str_verify(stored->c_str(), password.data(), password.size()) == 0;
}

}  // namespace centre
