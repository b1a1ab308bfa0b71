#include "centre/device_link.h"

#include <httplib.h>
#include <sodium.h>

#include <chrono>
#include <map>

#include "centre/outbox.h"
#include "centre/row_checks.h"
#include "centre/secrets.h"
#include "formats/csv.h"
#include "logs/log_names.h"
#include "os/durable_file.h"
#include "residents/resident_list.h"

namespace centre {

namespace {

constexpr std::size_t BATCH_ROWS = 2000;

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
    if (os::durable_file::replace(file, formats::csv_line({link.url, link.device, link.token, link.origin})))
        return false;
    std::error_code error;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 error);
    return !error;
}

// This device's residents by the centre's ids: each name that a batch
// names is added there (the centre answers with the one resident of that
// name), once per round.
class CentreIds {
public:
    CentreIds(httplib::Client& client, const std::filesystem::path& list) : client_(client) {
        if (const auto text = os::durable_file::read(list))
            for (const residents::Resident& r : residents::parse_resident_file(*text).rows)
                if (!r.id.empty()) names_[r.id] = r.name;
    }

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
    if (const std::optional<Link> before = load_link(folder); before && before->url == url) link.origin = before->origin;
    if (link.origin.empty()) {
        unsigned char origin[16];
        randombytes_buf(origin, sizeof origin);
        link.origin = to_hex(origin, sizeof origin);
        // A new centre has had nothing from this folder.
        os::durable_file::remove(folder / OUTBOX_FILE);
    }
    const auto client = client_for(link);
    const auto answer = client->Post("/api/pair", httplib::Params{{"code", std::string(code)}});
    if (!answer) return "the centre cannot be reached at " + url;
    if (answer->status != 200) return "the centre refused the code: " + value_in(answer->body, "error");
    link.device = value_in(answer->body, "device");
    link.token = value_in(answer->body, "token");
    if (link.token.size() != 64) return std::string("the centre's answer holds no token");
    if (!save_link(folder, link)) return "the pairing cannot be kept in " + folder.string();
    return std::nullopt;
}

Sent send_waiting_rows(const std::filesystem::path& folder, std::string_view game_key, const Link& link,
                       const std::atomic<bool>* stop) {
    Sent sent;
    const auto client = client_for(link);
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
            if (ids.failed()) {
                sent.problem = "the centre's residents' list cannot be reached";
                return sent;
            }
            if (pending.end.offset == offset) break;  // nothing more in this log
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
            outbox[name] = pending.end;
            if (!save_outbox(folder, outbox)) {
                sent.problem = "the outbox cannot be written";
                return sent;
            }
            sent.rows += pending.rows;
            sent.skipped += pending.skipped;
        }
    }
    sent.done = !(stop && *stop);
    return sent;
}

int retry_seconds(int failures) {
    int seconds = 5;
    for (int i = 1; i < failures && seconds < 3600; ++i) seconds *= 2;
    return std::min(seconds, 3600);
}

DeviceSender::DeviceSender(std::filesystem::path folder, std::string game_key, Link link)
    : folder_(std::move(folder)), game_key_(std::move(game_key)), link_(std::move(link)),
      thread_([this] { _run(); }) {}

DeviceSender::~DeviceSender() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DeviceSender::_run() {
    int failures = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        const Sent sent = send_waiting_rows(folder_, game_key_, link_, &stopping_);
        lock.lock();
        failures = sent.done ? 0 : failures + 1;
        const int wait = sent.done ? 60 : retry_seconds(failures);
        wake_.wait_for(lock, std::chrono::seconds(wait), [this] { return stopping_.load(); });
    }
}

}  // namespace centre
