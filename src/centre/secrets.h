#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the centre keeps to know its devices and its staff: the pairing code
// of the moment, a hash of every device's token, the staff's password hash.
// None of it is kept in the clear: a token or a code is only ever held by
// whoever was given it. Files lie in the data folder, each replaced whole.
namespace centre {

inline constexpr std::string_view PAIR_FILE = "ondari_centre_pair.txt";
inline constexpr std::string_view DEVICES_FILE = "ondari_centre_devices.csv";
inline constexpr std::string_view PASSWORD_FILE = "ondari_centre_password.txt";
// Held while the code or the devices' list changes (the service and the command line).
inline constexpr std::string_view SECRETS_LOCK_FILE = "ondari_centre_secrets.lock";
inline constexpr std::string_view DEVICES_HEADER = "device,token_hash,paired_at,revoked_at";

// A code is good for ten minutes, and for this many wrong tries in all.
inline constexpr std::int64_t PAIR_CODE_SECONDS = 600;
inline constexpr int PAIR_CODE_TRIES = 10;

// False when libsodium cannot start; nothing else here may run then.
bool start_crypto();

std::string to_hex(const unsigned char* bytes, std::size_t count);

// A new six-digit code, stored hashed with its end (unix seconds) in the
// data folder in place of any code before it. The code, or nothing when it
// cannot be stored.
std::optional<std::string> make_pair_code(const std::filesystem::path& data, std::int64_t now);

enum class PairCheck { taken, wrong, none };
// Takes the code once: right and in time, the stored code is gone and the
// answer is taken; a wrong try is counted and the code is void after
// PAIR_CODE_TRIES of them; none when there is no code good now.
PairCheck take_pair_code(const std::filesystem::path& data, std::string_view code, std::int64_t now);

struct Device {
    std::string id;          // 8 hex digits, named in messages instead of the token
    std::string token_hash;  // hex of the token's hash
    std::string paired_at;   // local time text
    std::string revoked_at;  // empty while the device may send
};

std::vector<Device> load_devices(const std::filesystem::path& data);
bool save_devices(const std::filesystem::path& data, const std::vector<Device>& devices);

struct NewDevice {
    Device device;
    std::string token;  // 64 hex digits: 256 random bits, given to the device alone
};
// A new device with a new token, added to the stored list.
std::optional<NewDevice> add_device(const std::filesystem::path& data, std::string_view now_text);

// The device whose token this is, compared in constant time; nothing for an
// unknown or revoked token.
std::optional<Device> device_of_token(const std::vector<Device>& devices, std::string_view token);

// Marks the device revoked; false when there is no such device.
bool revoke_device(const std::filesystem::path& data, std::string_view id, std::string_view now_text);

// The staff's password, stored as libsodium's slow password hash.
bool set_password(const std::filesystem::path& data, std::string_view password);
// False also when no password was ever set.
bool password_matches(const std::filesystem::path& data, std::string_view password);

}  // namespace centre
