/*
 * Runs the centre's web service: devices pair, send rows and fetch residents, and staff sign in to
 * manage devices and read the report. serve() takes the folder's lock, opens the store, binds the
 * port and listens until it is told to stop. Each API handler makes its own check first (a rate
 * limit, a device's token or a staff session), then works on the data folder and answers, in JSON
 * except for the report. The server handles requests on several threads, so the limits, the
 * sessions and the devices file are used under mutex_, while rows and residents go to the store
 * without it.
 */
#include "centre/centre_server.h"

#include <httplib.h>
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "centre/centre_store.h"
#include "centre/rate_limit.h"
#include "centre/row_checks.h"
#include "centre/secrets.h"
#include "centre/service_platform.h"
#include "centre/staff_page.h"
#include "centre/staff_report.h"
#include "formats/json_value.h"
#include "logs/owner_lock.h"
#include "logs/shared_session_logger.h"
#include "os/file_path.h"

namespace centre {

namespace {

// A batch of 5000 answer rows is under a megabyte.
constexpr std::size_t MAX_BODY_BYTES = 2 * 1024 * 1024;
// 28800 seconds, counted from the login. Only _login writes a session's end, so using the session
// does not lengthen it.
constexpr std::int64_t STAFF_SECONDS = 8 * 3600;

std::int64_t unix_now() { return static_cast<std::int64_t>(std::time(nullptr)); }
std::string now_text() { return logs::local_time_text(std::chrono::system_clock::now()); }

void answer(httplib::Response& res, int status, const formats::JsonValue& body) {
    res.status = status;
    res.set_content(formats::to_json_text(body), "application/json");
}

// Returns nothing, as the handlers do, so that they can refuse and leave in one statement.
void refuse(httplib::Response& res, int status, std::string_view why) {
    answer(res, status, formats::JsonValue::object().add("error", why));
}

std::string bearer(const httplib::Request& req) {
    // A missing header, or one with another scheme, gives an empty string, which the callers look
    // up like any other token. The prefix must match exactly, capital letter and single space
    // included.
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

std::string_view problem_text(residents::NameProblem problem) {
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a new problem that has no text here.
    switch (problem) {
        case residents::NameProblem::empty: return "the name is empty";
        case residents::NameProblem::too_long: return "the name is longer than 30 characters";
        case residents::NameProblem::not_text: return "the name holds characters that are not text";
        case residents::NameProblem::guest_word: return "the guests' word is no name";
        case residents::NameProblem::taken: return "another resident has that name";
        case residents::NameProblem::missing: return "no such resident";
        case residents::NameProblem::not_saved: return "the residents' list could not be written";
        case residents::NameProblem::none: break;
    }
    return "";
}

// The list of residents and the answer to a change both use this shape, so a field added here
// appears in both.
formats::JsonValue resident_json(const residents::Resident& r) {
    return formats::JsonValue::object()
        .add("id", r.id)
        .add("name", r.name)
        .add("added_at", r.added_at)
        .add("last_played", r.last_played)
        .add("continue_level", r.continue_level)
        .add("adapt_strength", r.adapt_strength);
}

// GET /api/residents (a device's token): every resident on the centre's
// list with what a device needs to go on with them, made from the rows of
// every device. Stable; fields may be added, never changed:
//
//   {"residents": [{
//     "id": "3f9c01ab",                       the centre's id, the same on every device
//     "name": "김순자",                        (non-ASCII written as JSON escapes)
//     "added_at": "2025-03-14T10:02:05",
//     "last_played": "2025-04-01T14:30:00",   start of the last session; "" before the first
//     "continue_level": 3,                    where "이어서 하기" goes on, 1 to 20; 0: nothing to go on with
//     "adapt_strength": true,                 the staff's switch "표정 세기 맞추기"
//     "strengths": {"happy": {"strength": 70, "run": 2}, ...},
//                                             each mood's staircase as the training rows leave it
//                                             (strength in percent, right answers in a row at it);
//                                             a mood not there, and the rest mood "calm", start at 100 / are 0
//     "strengths_up_to": "2025-04-01T14:41:10",  answered_at of the last training row counted; "" none:
//                                             a device goes on from "strengths" with its own rows answered after it
//     "last_checkup": "2025-03-20T09:00:00"   started_at of the last check-up; "" none
//   }]}
//
// continue_level and last_played are the newer of what the rows show and
// what a device reported (POST action=progress).
formats::JsonValue resident_view_json(const ResidentView& view) {
    const residents::Resident& r = view.resident;
    const ResidentState& state = view.state;
    residents::Resident shown = r;
    // The times are compared as text, which puts them in order of time because they share one
    // fixed form, year first; the empty text of a resident who never played comes before all of
    // them.
    if (state.last_started > shown.last_played) shown.last_played = state.last_started;
    // Compared with r.last_played and not with shown.last_played, which the line above may just
    // have raised. Say a device reported level 3 at 10:00 and the rows show a game at 14:30 that
    // leads to level 5: shown already says 14:30, so comparing with it would keep level 3. On
    // equal times the reported level stays.
    if (state.game_started > r.last_played) shown.continue_level = state.continue_level;
    formats::JsonValue strengths = formats::JsonValue::object();
    for (const auto& [mood, staircase] : state.strengths.moods())
        strengths.add(mood, formats::JsonValue::object().add("strength", staircase.strength()).add("run", staircase.run()));
    return resident_json(shown)
        .add("strengths", std::move(strengths))
        .add("strengths_up_to", state.strengths_up_to)
        .add("last_checkup", state.last_checkup);
}

// Holds what the requests share and has one handler for each API route. open() has to succeed
// before the routes are served. The routes keep a pointer to this object, so it must live until
// the server has stopped listening.
class Centre {
public:
    explicit Centre(const CentreOptions& options)
        : data_(os::utf8_path(options.data)), store_(os::utf8_path(options.data)) {}

    bool open() { return store_.open(); }
    void routes(httplib::Server& server);

private:
    std::optional<Device> _device(const httplib::Request& req, httplib::Response& res);
    bool _staff(const httplib::Request& req, httplib::Response& res);
    void _pair(const httplib::Request& req, httplib::Response& res);
    void _rows(const httplib::Request& req, httplib::Response& res);
    void _residents(const httplib::Request& req, httplib::Response& res);
    void _change_resident(const httplib::Request& req, httplib::Response& res);
    void _login(const httplib::Request& req, httplib::Response& res);
    void _devices(const httplib::Request& req, httplib::Response& res);
    void _revoke(const httplib::Request& req, httplib::Response& res);
    void _new_code(const httplib::Request& req, httplib::Response& res);
    void _report(const httplib::Request& req, httplib::Response& res);

    std::filesystem::path data_;
    CentreStore store_;
    std::mutex mutex_;  // the limits, the staff's sessions, the devices file
    // Two separate limits, so tries at the staff's password do not use up the tries at pairing.
    RateLimit pair_limit_{5, 60};
    RateLimit login_limit_{5, 60};
    // Kept in memory alone, so a restart of the service signs all staff out. The key is the
    // token's hash; the token itself is not kept.
    std::map<std::string, std::int64_t> staff_sessions_;  // token hash -> end
};

// An unkeyed hash, so the same token gives the same text each time, which the session lookup
// relies on. The 32 bytes become 64 hex digits.
std::string token_hash(std::string_view token) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return to_hex(hash, sizeof hash);
}

// On failure the 401 is already written into res, so a caller only has to return. The list is
// loaded again for each request and not kept in the Centre, so a device added or revoked in
// between is seen at the next one.
std::optional<Device> Centre::_device(const httplib::Request& req, httplib::Response& res) {
    std::optional<Device> device;
    {
        // The lock ends with this block, so storing rows or making the residents' list does not
        // hold up other requests that need the mutex.
        std::lock_guard lock(mutex_);
        device = device_of_token(load_devices(data_), bearer(req));
    }
    if (!device) refuse(res, 401, "this device is not paired with the centre, or no longer");
    return device;
}

// Takes mutex_ itself and lets it go on return. The mutex is not recursive, so a handler must call
// this before it locks; the other way round it would block itself. As with _device, the refusal is
// already written when this returns false.
bool Centre::_staff(const httplib::Request& req, httplib::Response& res) {
    const std::string hash = token_hash(bearer(req));
    std::lock_guard lock(mutex_);
    bool known = false;
    // sodium_memcmp compares a fixed number of bytes, so the lengths are compared first. Its time
    // does not depend on where two texts differ. A session whose end is the current second no
    // longer counts.
    for (const auto& [stored, end] : staff_sessions_)
        known = known || (stored.size() == hash.size() && end > unix_now() &&
                          sodium_memcmp(stored.data(), hash.data(), hash.size()) == 0);
    if (!known) refuse(res, 401, "sign in as staff first");
    return known;
}

void Centre::_pair(const httplib::Request& req, httplib::Response& res) {
    // Held through the whole handler, so that checking the code and adding the device are one step
    // for other requests, and two devices sending the same code at once are taken one after the
    // other.
    std::lock_guard lock(mutex_);
    // Asked before the code is looked at, so wrong codes count as tries too.
    if (!pair_limit_.allow(req.remote_addr, unix_now()))
        return refuse(res, 429, "too many tries: wait a minute");
    const std::string code = req.get_param_value("code");
    switch (take_pair_code(data_, code, unix_now())) {
        case PairCheck::none: return refuse(res, 403, "no pairing code is open: make one with --pair-code");
        case PairCheck::wrong: return refuse(res, 403, "the pairing code is wrong");
        case PairCheck::taken: break;
    }
    const std::optional<NewDevice> added = add_device(data_, now_text());
    if (!added) return refuse(res, 503, "the centre could not store the new device");
    std::fprintf(stderr, "ondari-centre: device %s paired\n", added->device.id.c_str());
    // The token is sent in this answer and by no other route; the log line above and the staff's
    // list of devices name only the id. A device that loses it has to be paired again.
    answer(res, 200, formats::JsonValue::object().add("device", added->device.id).add("token", added->token));
}

void Centre::_rows(const httplib::Request& req, httplib::Response& res) {
    if (!_device(req, res)) return;
    // The whole batch is parsed before anything reaches the store, so one bad row refuses all of
    // them and the device can send the corrected batch as a whole.
    auto batch = parse_batch(req.body);
    if (auto* error = std::get_if<BatchError>(&batch))
        return refuse(res, 400, "nothing of the batch was stored: " + error->message);
    const Stored stored = store_.store(std::get<std::vector<Row>>(batch));
    // Success is answered only for rows that are on disk, so a device may take a 200 as leave to
    // stop sending them. After a 503 it has to keep the batch.
    if (!stored.on_disk) return refuse(res, 503, "rows are waiting to be written: send the batch again later");
    answer(res, 200,
           formats::JsonValue::object()
               .add("rows", static_cast<long long>(stored.rows))
               .add("new", static_cast<long long>(stored.new_rows)));
}

void Centre::_residents(const httplib::Request& req, httplib::Response& res) {
    if (!_device(req, res)) return;
    formats::JsonValue list = formats::JsonValue::array();
    for (const ResidentView& view : store_.resident_views()) list.push(resident_view_json(view));
    answer(res, 200, formats::JsonValue::object().add("residents", std::move(list)));
}

void Centre::_change_resident(const httplib::Request& req, httplib::Response& res) {
    if (!_device(req, res)) return;
    const std::string action = req.get_param_value("action");
    // A change that worked puts the resident in result.resident, and the common end below tells
    // success from failure by that alone. Removing has no resident to give back, so it answers
    // success itself and leaves only its failures to the common end.
    ResidentAnswer result;
    if (action == "add") {
        result = store_.add_resident(req.get_param_value("name"), now_text());
    } else if (action == "rename") {
        result = store_.rename_resident(req.get_param_value("id"), req.get_param_value("name"));
    } else if (action == "remove") {
        result.problem = store_.remove_resident(req.get_param_value("id"));
        if (result.problem == residents::NameProblem::none)
            return answer(res, 200, formats::JsonValue::object().add("removed", req.get_param_value("id")));
    } else if (action == "progress") {
        const std::string played = req.get_param_value("last_played");
        const std::string level = req.get_param_value("continue_level");
        // Leaves std::stoi one to three digits, at most 999, so it can neither throw nor overflow.
        if (!is_time_text(played) || level.empty() || level.size() > 3 ||
            level.find_first_not_of("0123456789") != std::string::npos)
            return refuse(res, 400, "last_played must be a time and continue_level a number");
        result = store_.note_progress(req.get_param_value("id"), played, std::stoi(level));
    } else if (action == "adapt") {
        const std::string on = req.get_param_value("on");
        if (on != "0" && on != "1") return refuse(res, 400, "on must be 0 or 1");
        result = store_.set_adapt_strength(req.get_param_value("id"), on == "1");
    } else {
        return refuse(res, 400, "action must be add, rename, remove, progress or adapt");
    }
    if (!result.resident)
        return refuse(res, result.problem == residents::NameProblem::not_saved ? 503 : 400,
                      problem_text(result.problem));
    answer(res, 200, formats::JsonValue::object().add("resident", resident_json(*result.resident)));
}

void Centre::_login(const httplib::Request& req, httplib::Response& res) {
    {
        // Locked for the limit only. The password is checked without the mutex, so devices need
        // not wait for that check.
        std::lock_guard lock(mutex_);
        if (!login_limit_.allow(req.remote_addr, unix_now()))
            return refuse(res, 429, "too many tries: wait a minute");
    }
    if (!password_matches(data_, req.get_param_value("password")))
        return refuse(res, 403, "the password is wrong, or none was set (--set-password)");
    // 32 random bytes give a token of 64 hex digits.
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    const std::string token = to_hex(bytes, sizeof bytes);
    std::lock_guard lock(mutex_);
    // Ended sessions are cleared at each login, which keeps the map from growing with old ones.
    // erase gives back the next element, as the erased iterator may not be advanced.
    for (auto it = staff_sessions_.begin(); it != staff_sessions_.end();)
        it = it->second <= unix_now() ? staff_sessions_.erase(it) : std::next(it);
    staff_sessions_[token_hash(token)] = unix_now() + STAFF_SECONDS;
    answer(res, 200, formats::JsonValue::object().add("staff", token));
}

void Centre::_devices(const httplib::Request& req, httplib::Response& res) {
    if (!_staff(req, res)) return;
    formats::JsonValue list = formats::JsonValue::array();
    std::lock_guard lock(mutex_);
    for (const Device& d : load_devices(data_))
        list.push(formats::JsonValue::object().add("id", d.id).add("paired_at", d.paired_at).add("revoked_at",
                                                                                                 d.revoked_at));
    answer(res, 200, formats::JsonValue::object().add("devices", std::move(list)));
}

void Centre::_revoke(const httplib::Request& req, httplib::Response& res) {
    if (!_staff(req, res)) return;
    const std::string id = req.get_param_value("device");
    // Pairing and revoking both change the devices file, so they take turns under the mutex;
    // otherwise one could write back a list without the other's change.
    std::lock_guard lock(mutex_);
    if (!revoke_device(data_, id, now_text())) return refuse(res, 404, "no such device");
    answer(res, 200, formats::JsonValue::object().add("revoked", id));
}

void Centre::_new_code(const httplib::Request& req, httplib::Response& res) {
    if (!_staff(req, res)) return;
    std::lock_guard lock(mutex_);
    const std::optional<std::string> code = make_pair_code(data_, unix_now());
    if (!code) return refuse(res, 503, "the centre could not store a code");
    // The lifetime goes along with the code, so the page need not have the number built in.
    answer(res, 200, formats::JsonValue::object().add("code", *code).add("seconds", static_cast<long long>(PAIR_CODE_SECONDS)));
}

void Centre::_report(const httplib::Request& req, httplib::Response& res) {
    if (!_staff(req, res)) return;
    // Without the parameter the report covers this month; a parameter that is there but empty is
    // checked like any other value.
    const std::string period = req.has_param("period") ? req.get_param_value("period") : "this-month";
    if (!is_report_period(period)) return refuse(res, 400, "period must be this-month, last-month or all");
    const std::optional<std::string> page = make_staff_report(data_, period);
    if (!page) return refuse(res, 503, "the report could not be made");
    // The browser may use only inline styles and images held in the page itself. A script, or a
    // style sheet or picture fetched from elsewhere, would be blocked if the report came to use
    // one.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; img-src data:");
    res.set_content(*page, "text/html; charset=utf-8");
}

// Nothing here checks who is asking: a new route must call _device or _staff in its own handler.
// The staff page and its script are open because they are loaded before anyone has signed in.
void Centre::routes(httplib::Server& server) {
    server.Post("/api/pair", [this](const auto& req, auto& res) { _pair(req, res); });
    server.Post("/api/rows", [this](const auto& req, auto& res) { _rows(req, res); });
    server.Get("/api/residents", [this](const auto& req, auto& res) { _residents(req, res); });
    server.Post("/api/residents", [this](const auto& req, auto& res) { _change_resident(req, res); });
    server.Post("/api/staff/login", [this](const auto& req, auto& res) { _login(req, res); });
    server.Get("/api/devices", [this](const auto& req, auto& res) { _devices(req, res); });
    server.Post("/api/devices/revoke", [this](const auto& req, auto& res) { _revoke(req, res); });
    server.Post("/api/pair-code", [this](const auto& req, auto& res) { _new_code(req, res); });
    server.Get("/api/report", [this](const auto& req, auto& res) { _report(req, res); });
    server.Get("/staff", [](const auto&, auto& res) {
        res.set_header("Content-Security-Policy", STAFF_PAGE_POLICY);
        res.set_content(std::string(staff_page_html()), "text/html; charset=utf-8");
    });
    server.Get("/staff.js", [](const auto&, auto& res) {
        res.set_content(std::string(staff_page_script()), "text/javascript; charset=utf-8");
    });
}

}  // namespace

int serve(const CentreOptions& options) {
    // The service manager's stop is taken by a thread of its own (made
    // before every other), so that it ends the service between requests,
    // not in one.
    StopRequest stop;
    // The certificate alone decides, since parse_centre_options lets it through only together with
    // its key.
    const bool tls = !options.cert.empty();
    std::string host = options.host;
    if (!tls && !is_loopback(host)) {
        std::fprintf(stderr,
                     "ondari-centre: no certificate (--cert, --key): listening on the loopback address 127.0.0.1 "
                     "only, for a proxy in front of the centre\n");
        host = "127.0.0.1";
    }
    std::unique_ptr<httplib::Server> server;
    if (tls) {
        auto secure = std::make_unique<httplib::SSLServer>(options.cert.c_str(), options.key.c_str());
        if (!secure->is_valid()) {
            std::fprintf(stderr, "ondari-centre: the certificate or its key cannot be read\n");
            return 1;
        }
        server = std::move(secure);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    // One centre a folder: another would not know the rows this one takes.
    const std::optional<logs::OwnerLock> only = logs::OwnerLock::take(os::utf8_path(options.data) /
                                                                            "ondari_centre.lock");
    // Taken before the store is opened and declared before the Centre, so it is let go only after
    // the store is destroyed; no second centre can open the folder in between.
    if (!only) {
        std::fprintf(stderr, "ondari-centre: another centre is running on this data folder\n");
        return 1;
    }
    Centre centre(options);
    if (!centre.open()) {
        std::fprintf(stderr, "ondari-centre: the data folder cannot be written\n");
        return 1;
    }
    // A larger body is refused by the server itself, before a handler sees it.
    server->set_payload_max_length(MAX_BODY_BYTES);
    centre.routes(*server);
    if (!options.web.empty() && !server->set_mount_point("/", options.web)) {
        std::fprintf(stderr, "ondari-centre: the folder of --web cannot be read\n");
        return 1;
    }
    // Binding comes before listening so that the real port can be printed: with port 0 the system
    // picks one, and bind_to_any_port gives it back, or a negative number on failure.
    const int port = options.port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, options.port)
                                                                               ? options.port
                                                                               : -1);
    if (port <= 0) {
        std::fprintf(stderr, "ondari-centre: cannot listen on %s:%d\n", host.c_str(), options.port);
        return 1;
    }
    std::printf("ondari-centre: listening on %s://%s:%d%s\n", tls ? "https" : "http", host.c_str(), port,
                tls ? "" : " (loopback only: no certificate)");
    // Standard output is buffered when it goes to a pipe or a file, and the call that listens does
    // not return for as long as the service runs, so without this the line could stay unseen.
    std::fflush(stdout);
    // Stopped, the server takes no new connection and ends each one after
    // the request in hand: a batch being read is stored (synced) and
    // answered, and the service exits 0.
    std::thread watcher([&] {
        // False means that wake() ended the wait and not a stop request; the server has then
        // already ended and needs no stop.
        if (!stop.wait()) return;
        std::fprintf(stderr, "ondari-centre: ending after the requests in hand\n");
        server->stop();
    });
    const bool listened = server->listen_after_bind();
    // The order matters: without the wake, join would wait for ever for a stop request that may
    // not come. The join has to come before the return because the thread uses stop and server by
    // reference.
    stop.wake();  // the server may have ended on its own
    watcher.join();
    if (listened) std::fprintf(stderr, "ondari-centre: ended\n");
    return listened ? 0 : 1;
}

}  // namespace centre
