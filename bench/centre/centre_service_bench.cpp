// Many devices sending to one centre on 127.0.0.1: the real ondari-centre is
// started on a fresh folder, each simulated device (its own thread and
// connection, paired beforehand) sends its sessions one batch per session
// as fast as the centre takes them; then every row is looked for once in
// the centre's logs. Prints rows per second, the batch times and the
// centre's peak memory, and how long the residents' list with their state
// takes, made from all those rows.
//
//   centre_service_bench <ondari-centre> [DEVICES [SESSIONS [ANSWERS [FOLDER]]]]
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "centre/secrets.h"

namespace {

using Clock = std::chrono::steady_clock;

// One session's batch: its players row, its answers, its session row.
std::string session_batch(int device, int session, int answers, const std::string& player) {
    // Cycled by answer number below, so the moods shown, offered and chosen are the same in each
    // session.
    static const char* moods[] = {"happy", "sad", "angry", "surprised", "worried", "calm"};
    char id[33];
    // 16 hex digits for the device and 16 for the session, plus the ending null, fill the 33 bytes
    // exactly. Each device and session pair gets its own id, which keeps its rows apart from every
    // other session's in the final check.
    std::snprintf(id, sizeof id, "%016x%016x", device + 1, session + 1);
    char started[32];
    // The remainders keep every field in range, and a day of at most 28 exists in any month.
    // Device 13, session 30 gives 2026-07-03T11:13:30.
    std::snprintf(started, sizeof started, "2026-%02d-%02dT%02d:%02d:%02d", 1 + session % 12, 1 + session % 28,
                  8 + device % 10, device % 60, session % 60);
    std::string batch = "player," + std::string(started) + "," + player + "," + id + "\r\n";
    int right = 0;
    for (int a = 0; a < answers; ++a) {
        // Answers 0, 4, 8 and so on are wrong: of 100 answers 25 are wrong and 75 right.
        const bool ok = a % 4 != 0;
        right += ok;
        const char* mood = moods[a % 6];
        // Answers are numbered in groups of five, so a = 7 is written as 2,3. That pair together
        // with the id makes each answer row unique. A wrong answer names the second of the three
        // moods offered, so it is still one of the choices.
        batch += "answer,novari_53_emotion_recognition," + std::string(started) + "," + started + "," +
                 std::to_string(1 + a / 5) + "," + std::to_string(1 + a % 5) + ",woman," + mood + "," + mood + ";" +
                 moods[(a + 1) % 6] + ";" + moods[(a + 2) % 6] + "," + (ok ? mood : moods[(a + 1) % 6]) + "," +
                 (ok ? "1" : "0") + ",2.5," + player + "," + id + "\r\n";
    }
    batch += "session," + std::string(id) + ",novari_53_emotion_recognition,completed," + started + "," + started +
             ",600,ko,0," + std::to_string(right) + "," + std::to_string(answers - right) + ",0,0," +
             std::to_string(right) + "\r\n";
    return batch;
}

// Counts the lines after the header. A file that is missing or empty gives -1, which can't match a
// count of batches. The header also goes into the set, so callers must allow for one entry more
// than the rows counted.
long lines_of(const std::string& path, std::set<std::string>* distinct) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    long count = -1;  // the header
    while (std::getline(in, line)) {
        ++count;
        if (distinct) distinct->insert(line);
    }
    return count;
}

// Reads the highest resident memory the kernel has noted for the process, in KiB; stol skips the
// padding and stops at the unit. It must be called while the process still runs, and gives -1 when
// the line isn't there.
long peak_kib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <ondari-centre> [DEVICES [SESSIONS [ANSWERS [FOLDER]]]]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is no number, which the clamp turns into 1, so the code below can
    // count on at least one device, session and answer.
    const int devices = std::clamp(argc > 2 ? std::atoi(argv[2]) : 200, 1, 1000);
    const int sessions = std::clamp(argc > 3 ? std::atoi(argv[3]) : 50, 1, 1000);
    const int answers = std::clamp(argc > 4 ? std::atoi(argv[4]) : 100, 1, 400);
    const std::string base = argc > 5 ? argv[5] : "/var/tmp";
    char folder_template[4096];
    std::snprintf(folder_template, sizeof folder_template, "%s/ondari_centre_bench.XXXXXX", base.c_str());
    // mkdtemp writes the folder's real name over the X's in the buffer, so the name is copied to
    // data only afterwards.
    if (!mkdtemp(folder_template) || !centre::start_crypto()) return 1;
    const std::string data = folder_template;

    std::vector<std::string> tokens;
    // Token d belongs to device d's thread. All devices are added to the folder before the centre
    // is started on it.
    for (int d = 0; d < devices; ++d) tokens.push_back(centre::add_device(data, "2026-01-01T00:00:00")->token);

    int out[2];
    if (pipe(out) != 0) return 1;
    const pid_t centre = fork();
    if (centre == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // Port 0 lets the system pick a free port; the centre's first output line, read through
        // the pipe, tells which one.
        execl(argv[1], argv[1], "--data", data.c_str(), "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers and stream
        // flushes copied from the parent.
        _exit(127);
    }
    // The parent must drop its own writing end, or the read below would never see the end of the
    // pipe if the centre exits without printing a line.
    close(out[1]);
    std::string banner;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') banner += c;
    // Takes the last colon before " (", or the last of the line if there is no such bracket. In
    // "a:1:45123 (b:c)" that is the colon before 45123, and atoi stops at the space.
    const std::size_t colon = banner.rfind(':', banner.find(" (") == std::string::npos ? std::string::npos
                                                                                         : banner.find(" ("));
    const int port = colon == std::string::npos ? 0 : std::atoi(banner.c_str() + colon + 1);
    if (port <= 0) {
        std::fprintf(stderr, "the centre did not start: %s\n", banner.c_str());
        kill(centre, SIGKILL);
        return 1;
    }

    // Residents on the centre's list, a few playing on each device.
    std::vector<std::string> residents;
    {
        httplib::Client client("127.0.0.1", port);
        client.set_bearer_token_auth(tokens.front());
        for (int r = 0; r < devices; ++r) {
            const auto added = client.Post("/api/residents", httplib::Params{{"action", "add"},
                                                                             {"name", "입소자 " + std::to_string(r + 1)}});
            const std::size_t at = added ? added->body.find("\"id\": \"") : std::string::npos;
            if (at == std::string::npos) {
                std::fprintf(stderr, "the centre did not add a resident\n");
                kill(centre, SIGKILL);
                return 1;
            }
            // The text searched for is 7 characters long; the 8 after it are taken as the
            // resident's id.
            residents.push_back(added->body.substr(at + 7, 8));
        }
    }
    // Sized before the threads start and never resized, so each thread can append to its own
    // element without a lock.
    std::vector<std::vector<double>> times(static_cast<std::size_t>(devices));
    std::atomic<int> refused{0};
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int d = 0; d < devices; ++d) {
        threads.emplace_back([&, d] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(120, 0);
            client.set_bearer_token_auth(tokens[static_cast<std::size_t>(d)]);
            // The deadline is looked at between sessions only, so a batch already begun still gets
            // its attempts.
            for (int s = 0; s < sessions && Clock::now() < deadline; ++s) {
                // Each device goes round five neighbouring residents, wrapping at the end: of 200
                // devices, number 198 uses 198, 199, 0, 1 and 2.
                const std::string& player = residents[static_cast<std::size_t>((d + s % 5) % devices)];
                const std::string batch = session_batch(d, s, answers, player);
                // The same batch, with the same id, is sent up to five times. Only the attempt
                // that succeeds is timed, and a batch that fails all five is missing from times
                // and so from the batch count.
                for (int attempt = 0; attempt < 5; ++attempt) {
                    const auto sent = Clock::now();
                    const auto answer = client.Post("/api/rows", batch, "text/csv");
                    if (answer && answer->status == 200) {
                        times[static_cast<std::size_t>(d)].push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                        break;
                    }
                    // Counts connection failures and timeouts as well as answers other than 200.
                    // The waits that follow are 100, 200, 400, 800 and 1600 ms.
                    ++refused;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100 << attempt));
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Read before the list is asked for, because this figure never falls: the second reading below
    // then shows what the list added to the peak.
    const long peak = peak_kib(centre);
    // What a device asks for its residents: made from every row at the first
    // asking, kept for the next.
    double list_ms[2] = {0, 0};
    bool listed = true;
    {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(120, 0);
        client.set_bearer_token_auth(tokens.front());
        for (double& ms : list_ms) {
            const auto asked = Clock::now();
            const auto answer = client.Get("/api/residents");
            ms = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
            listed = listed && answer && answer->status == 200 && answer->body.find("\"strengths_up_to\": \"2") != std::string::npos;
        }
    }
    const long peak_listed = peak_kib(centre);
    // The centre gets no chance to flush anything, so the logs read below hold only what it had
    // already handed to the system. Waiting for its end makes sure nothing is written while they
    // are counted.
    kill(centre, SIGKILL);
    waitpid(centre, nullptr, 0);

    std::vector<double> all;
    for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
    std::sort(all.begin(), all.end());
    const long batches = static_cast<long>(all.size());
    // The 2 are the player and session rows: 100 answers make 102 rows a batch.
    const long rows_sent = batches * (answers + 2);
    std::set<std::string> distinct;
    const std::string key = data + "/novari_53_emotion_recognition";
    const long answer_rows = lines_of(key + "_answers.csv", &distinct);
    // A repeated answer row raises the line count but not the set's size, and a lost one leaves
    // the count below batches * answers. The 1 is the header in the set. Only batches answered
    // with 200 are expected here.
    const bool once = static_cast<long>(distinct.size()) == answer_rows + 1 &&
                      answer_rows == batches * answers && lines_of(key + "_sessions.csv", nullptr) == batches &&
                      lines_of(key + "_players.csv", nullptr) == batches;
    // Takes the sorted time at the rank rounded down: with 10000 batches, 0.99 gives index 9899.
    auto at = [&](double share) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(share * (all.size() - 1))]; };
    std::printf("devices %d, sessions each %d, answers each %d, folder %s\n", devices, sessions, answers, data.c_str());
    std::printf("batches %ld of %d, refused and sent again %d, %.1f s\n", batches, devices * sessions, refused.load(),
                seconds);
    std::printf("rows per second %.0f\n", static_cast<double>(rows_sent) / seconds);
    std::printf("batch ms: median %.1f, 99th percentile %.1f, slowest %.1f\n", at(0.5), at(0.99), at(1.0));
    std::printf("centre's peak memory %.1f MB\n", static_cast<double>(peak) / 1024.0);
    std::printf("every row once in the centre's logs: %s\n", once ? "yes" : "NO");
    std::printf("residents' list with their state (%d residents): first %.0f ms, again %.1f ms%s; peak memory then %.1f MB\n",
                devices, list_ms[0], list_ms[1], listed ? "" : " (NOT ANSWERED)", static_cast<double>(peak_listed) / 1024.0);
    std::error_code error;
    std::filesystem::remove_all(data, error);
    // Speed and the number of refusals don't affect the exit code; only the row check and the list
    // do.
    return once && listed ? 0 : 1;
}
