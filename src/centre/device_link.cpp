/*
 * Pairs a device with its centre, sends the rows of its logs there and brings its residents' list
 * into line with the centre's. pair_with_centre() writes the link that the other calls need.
 * DeviceSender then runs rounds in its own thread: send_waiting_rows() goes through the logs from
 * the offsets kept in the outbox, and follow_centre_residents() comes after it only when all rows
 * went out. The outbox moves on only after the centre has answered 200, so a broken round repeats
 * rows rather than losing them.
 */
#include "centre/device_link.h"

#include <httplib.h>
#include <sodium.h>

#include <chrono>
#include <cstdint>
#include <map>

#include "centre/outbox.h"
#include "centre/resident_copy.h"
#include "centre/row_checks.h"
#include "centre/secrets.h"
#include "formats/csv.h"
#include "os/durable_file.h"
#include "logs/log_names.h"
#include "residents/resident_list.h"
#include "residents/residents.h"

namespace centre {

namespace {

// The most rows asked of next_rows at a time. The outbox is saved after each batch, so a failure
// costs at most one batch sent again.
constexpr std::size_t BATCH_ROWS = 2000;

// Each timeout is given as seconds and microseconds. The token is left out while pairing, when the
// link has none yet.
std::unique_ptr<httplib::Client> client_for(const Link& link) {
    auto client = std::make_unique<httplib::Client>(link.url);
    // Short, so that a game ending while the centre is slow is not held long.
    client->set_connection_timeout(3, 0);
    client->set_read_timeout(15, 0);
    client->set_write_timeout(15, 0);
    client->enable_server_certificate_verification(true);
    if (!link.token.empty()) client->set_bearer_token_auth(link.token);
    return client;
}

// A plain text search, not a JSON parser: it finds a key only when written with one space after
// the colon, and ends at the next quote with escapes left as they are. With the key id, {"id":
// "ab12"} gives ab12; a missing key or an unclosed value gives an empty string.
std::string value_in(const std::string& json, const std::string& key) {
    const std::string marker = "\"" + key + "\": \"";
    const std::size_t at = json.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t start = at + marker.size();
    const std::size_t end = json.find('"', start);
    return end == std::string::npos ? std::string() : json.substr(start, end - start);
}

bool save_link(const std::filesystem::path& folder, const Link& link) {
    const std::filesystem::path file = folder / LINK_FILE;
    // replace_private gives back something that tests true on failure, hence the negation. The
    // order of the fields is the one load_link reads.
    return !os::durable_file::replace_private(file, formats::csv_line({link.url, link.device, link.token, link.origin}));
}

// This device's residents by the centre's ids: each name that a batch
// names is added there (the centre answers with the one resident of that
// name), once per round.
class CentreIds {
public:
    CentreIds(httplib::Client& client, const std::filesystem::path& list) : client_(client) {
        // Without a list file there are no names, and every lookup then ends as a removed resident
        // does.
        if (const auto text = os::durable_file::read(list))
            for (const residents::Resident& r : residents::parse_resident_file(*text).rows)
                if (!r.id.empty()) names_[r.id] = r.name;
    }

    // Turns a local id into the centre's id. An empty result means one of two things, which the
    // caller tells apart with failed(): the resident has no name here, or the centre could not be
    // asked.
    std::optional<std::string> operator()(std::string_view local) {
        const auto known = centre_ids_.find(std::string(local));
        if (known != centre_ids_.end()) return known->second;
        const auto name = names_.find(std::string(local));
        if (name == names_.end() || name->second.empty()) return std::nullopt;  // removed: no name to give
        const auto answer =
            client_.Post("/api/residents", httplib::Params{{"action", "add"}, {"name", name->second}});
        if (!answer || answer->status != 200) {
            failed_ = true;
            return std::nullopt;
        }
        std::string id = value_in(answer->body, "id");
        // Checked before it is remembered, so an answer that holds no proper id fails the round
        // instead of going into the rows.
        if (!is_resident_id(id)) {
            failed_ = true;
            return std::nullopt;
        }
        centre_ids_[std::string(local)] = id;
        return id;
    }
    bool failed() const { return failed_; }

private:
    httplib::Client& client_;
    std::map<std::string, std::string> names_;
    std::map<std::string, std::string> centre_ids_;
    bool failed_ = false;
};

}  // namespace

// Nothing when there is no file or when its line does not split into exactly four fields, the ones
// save_link writes.
std::optional<Link> load_link(const std::filesystem::path& folder) {
    const std::optional<std::string> text = os::durable_file::read(folder / LINK_FILE);
    if (!text) return std::nullopt;
    std::string_view line(*text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const auto fields = formats::split_csv_line(line);
    if (!fields || fields->size() != 4) return std::nullopt;
    return Link{(*fields)[0], (*fields)[1], (*fields)[2], (*fields)[3]};
}

std::optional<std::string> pair_with_centre(const std::filesystem::path& folder, const std::string& url,
                                            std::string_view code) {
    Link link;
    link.url = url;
    // Pairing again with the same address keeps the origin, so the session rows' ids stay the same
    // and the centre can still tell which rows it has. Another address gets 16 new random bytes.
    if (const std::optional<Link> before = load_link(folder); before && before->url == url) link.origin = before->origin;
    if (link.origin.empty()) {
        unsigned char origin[16];
        randombytes_buf(origin, sizeof origin);
        link.origin = to_hex(origin, sizeof origin);
        // A new centre has had nothing from this folder, and its list is not the old one's.
        os::durable_file::remove(folder / OUTBOX_FILE);
        os::durable_file::remove(folder / RESIDENTS_COPY_FILE);
        os::durable_file::remove(folder / CENTRE_IDS_FILE);
    }
    const auto client = client_for(link);
    const auto answer = client->Post("/api/pair", httplib::Params{{"code", std::string(code)}});
    if (!answer) return "the centre cannot be reached at " + url;
    if (answer->status != 200) return "the centre refused the code: " + value_in(answer->body, "error");
    link.device = value_in(answer->body, "device");
    link.token = value_in(answer->body, "token");
    // An answer without a token fails here too, as value_in then gives an empty string. The link
    // is saved only after this check, so a refused pairing leaves the earlier link file as it was.
    if (link.token.size() != 64) return std::string("the centre's answer holds no token");
    if (!save_link(folder, link)) return "the pairing cannot be kept in " + folder.string();
    return std::nullopt;
}

Sent send_waiting_rows(const std::filesystem::path& folder, std::string_view game_key, const Link& link,
                       const std::atomic<bool>* stop) {
    Sent sent;
    const auto client = client_for(link);
    // Made once for all three logs, so that a resident named in several of them is asked for once.
    CentreIds ids(*client, folder / logs::residents_list_name(game_key));
    Outbox outbox = load_outbox(folder);
    // Who played a session goes before its answers and its row.
    const std::pair<std::string, LogKind> logs[] = {
        {logs::players_log_name(game_key), LogKind::player},
        {logs::answer_log_name(game_key), LogKind::answer},
        {logs::session_log_name(game_key), LogKind::session}};
    for (const auto& [name, kind] : logs) {
        outbox[name].offset = resume_offset(folder / name, outbox[name]);
        while (!(stop && *stop)) {
            const std::uint64_t offset = outbox[name].offset;
            const Pending pending = next_rows(folder / name, kind, offset, link.origin,
                                              [&](std::string_view local) { return ids(local); }, BATCH_ROWS);
            // Looked at before the batch is used: with a failed lookup the batch may lack rows or
            // ids that a later round could give. The outbox has not moved, so the next round reads
            // the same rows again.
            if (ids.failed()) {
                sent.problem = "the centre's residents' list cannot be reached";
                return sent;
            }
            if (pending.end.offset == offset) break;  // nothing more in this log
            // A stretch in which every row was skipped has nothing to post, but its end is still
            // saved below; otherwise each round would stop at the same rows.
            if (pending.rows > 0) {
                const auto answer = client->Post("/api/rows", pending.batch, "text/csv");
                if (!answer) {
                    sent.problem = "the centre cannot be reached";
                    return sent;
                }
                if (answer->status != 200) {
                    sent.problem = "the centre answered " + std::to_string(answer->status) + ": " +
                                   value_in(answer->body, "error");
                    return sent;
                }
            }
            // After the centre's 200 and before the next batch. If the program ends before this is
            // saved, the batch goes out again, and the centre drops the rows it knows.
            outbox[name] = pending.end;
            if (!save_outbox(folder, outbox)) {
                sent.problem = "the outbox cannot be written";
                return sent;
            }
            sent.rows += pending.rows;
            sent.skipped += pending.skipped;
        }
    }
    // A round that was told to stop does not count as done, as rows may still wait.
    sent.done = !(stop && *stop);
    return sent;
}

// Compares three lists: the device's own, the centre's present one and the copy of the centre's
// from the last round, which shows on which side a difference arose. The device's news is posted
// first, then the local list is made to follow the centre's.
std::optional<std::string> follow_centre_residents(const logs::LogPlace& place, std::string_view game_key,
                                                   const Link& link) {
    const auto client = client_for(link);
    const auto fetch = [&]() -> std::optional<std::pair<std::string, std::vector<CentreResident>>> {
        const auto answer = client->Get("/api/residents");
        if (!answer || answer->status != 200) return std::nullopt;
        std::optional<std::vector<CentreResident>> list = parse_centre_residents(answer->body);
        if (!list) return std::nullopt;
        // The answer's text is kept beside the parsed list because save_residents_copy stores that
        // text.
        return std::pair(answer->body, std::move(*list));
    };
    auto now = fetch();
    if (!now) return std::string("the centre's residents' list cannot be reached");
    const std::optional<std::vector<CentreResident>> before = load_residents_copy(place.dir);
    const std::unique_ptr<residents::ResidentStore> local = residents::make_resident_store(std::string(game_key), place);
    // Every row of the list, removed people's (their ids alone) too.
    const std::optional<std::string> list_text = os::durable_file::read(place.dir / logs::residents_list_name(game_key));
    const LocalNews news = local_news(list_text ? residents::parse_resident_file(*list_text).rows : local->load(),
                                      now->second, before, load_id_pairs(place.dir));
    std::vector<httplib::Params> changes;
    for (const std::string& name : news.names) changes.push_back({{"action", "add"}, {"name", name}});
    for (const auto& [id, name] : news.renamed) changes.push_back({{"action", "rename"}, {"id", id}, {"name", name}});
    for (const std::string& id : news.removed) changes.push_back({{"action", "remove"}, {"id", id}});
    for (const auto& [id, on] : news.adapt) changes.push_back({{"action", "adapt"}, {"id", id}, {"on", on ? "1" : "0"}});
    for (const httplib::Params& change : changes) {
        // A change the centre refuses (a name another took meanwhile) is
        // left; one it cannot take now is tried at the next round.
        const auto answer = client->Post("/api/residents", change);
        // Returns before the local list or the copy is touched, so the same changes are found
        // again at the next round. A refusal in the 400 range goes on to the next change.
        if (!answer || answer->status >= 500) return std::string("the centre's residents' list cannot be reached");
    }
    // The posted changes altered the centre's list, and names just added have their centre ids
    // only in a new answer.
    if (!changes.empty()) {
        now = fetch();
        if (!now) return std::string("the centre's residents' list cannot be reached");
    }
    follow_centre_list(*local, now->second, before);
    // The pairs are made from the local list as it stands after follow_centre_list, so people just
    // taken over from the centre are paired too.
    if (!save_residents_copy(place.dir, now->first) || !save_id_pairs(place.dir, pair_ids(local->load(), now->second)))
        return "the copy of the centre's list cannot be kept in " + place.dir.string();
    return std::nullopt;
}

// 1 failure gives 5, 2 give 10, 3 give 20, 10 give 2560; the 11th reaches 5120 and is cut to 3600.
// The loop ends once past an hour, so a long run of failures cannot overflow the int.
int retry_seconds(int failures) {
    int seconds = 5;
    for (int i = 1; i < failures && seconds < 3600; ++i) seconds *= 2;
    return std::min(seconds, 3600);
}

// thread_ is the last member of the class, so the mutex, the flag and the rest exist before _run
// starts to use them.
DeviceSender::DeviceSender(std::filesystem::path folder, std::string game_key, Link link,
                           std::optional<logs::LogPlace> residents)
    : folder_(std::move(folder)), game_key_(std::move(game_key)), link_(std::move(link)),
      residents_(std::move(residents)), thread_([this] { _run(); }) {}

DeviceSender::~DeviceSender() {
    {
        // Set under the mutex, so the flag cannot change between the thread's look at it and its
        // going to sleep, which would lose the wake-up. The join then waits for the request under
        // way; send_waiting_rows looks at the flag again before each batch.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

namespace {

// The session log's size, or -1: a session that ends makes it grow.
std::intmax_t size_of(const std::filesystem::path& file) {
    // With an error code a missing log gives -1 instead of an exception, and its first appearance
    // then counts as a change.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? -1 : static_cast<std::intmax_t>(size);
}

}  // namespace

// mutex_ is held except while a round talks to the centre, so the destructor can set the flag
// during a slow request.
void DeviceSender::_run() {
    int failures = 0;
    const std::filesystem::path sessions = folder_ / logs::session_log_name(game_key_);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        // Taken before the sending: a session written while the round runs then shows as a
        // difference afterwards and starts the next round without the full wait.
        const std::intmax_t sessions_sent = size_of(sessions);
        Sent sent = send_waiting_rows(folder_, game_key_, link_, &stopping_);
        // After the rows: the centre's list then counts this device's games.
        if (sent.done && residents_) {
            if (const std::optional<std::string> problem = follow_centre_residents(*residents_, game_key_, link_)) {
                sent.done = false;
                sent.problem = *problem;
            }
        }
        lock.lock();
        failures = sent.done ? 0 : failures + 1;
        const int wait = sent.done ? 60 : retry_seconds(failures);
        // A game that ends is sent within seconds, not at the next minute,
        // so a resident who goes on at a tablet right away finds it there.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(wait);
        // Sleeps in short slices up to the full wait. A grown session log cuts the wait short only
        // after a good round; after a failed one the growing wait is kept, so new sessions do not
        // hammer a centre that is down.
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
            wake_.wait_for(lock, std::chrono::seconds(SESSION_LOOK_SECONDS), [this] { return stopping_.load(); });
            if (sent.done && size_of(sessions) != sessions_sent) break;
        }
    }
}

}  // namespace centre
