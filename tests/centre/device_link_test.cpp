// A device's folder sent to the real ondari-centre, started by the test on
// 127.0.0.1: rows once with the centre's resident ids, the outbox moved on
// only by the centre's answers, a centre away and back, an answer lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "centre/device_link.h"
#include "centre/outbox.h"
#include "centre/secrets.h"
#include "test_env.h"

namespace {

const std::string KEY = "novari_53_emotion_recognition";
const std::string S1 = "11111111111111111111111111111111";

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void append(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

int rows_in(const std::filesystem::path& path) {
    const std::string text = read_all(path);
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines > 0 ? lines - 1 : 0;
}

std::string answer_row(int question, const std::string& player) {
    return KEY + ",2025-03-14T10:21:30,2025-03-14T10:21:3" + std::to_string(question) + ",1," +
           std::to_string(question) + ",woman,happy,happy;sad;calm,happy,1,2.0," + player + "," + S1 + "\r\n";
}

class Centre {
public:
    Centre(const std::filesystem::path& data, int port = 0) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            const std::string listen = "127.0.0.1:" + std::to_string(port);
            execl(ONDARI_CENTRE, ONDARI_CENTRE, "--data", data.c_str(), "--listen", listen.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string banner;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') banner += c;
        close(out[0]);
        const std::size_t scheme = banner.find("http://");
        if (scheme != std::string::npos) url = banner.substr(scheme, banner.find(' ', scheme) - scheme);
        port_ = url.empty() ? 0 : std::stoi(url.substr(url.rfind(':') + 1));
    }
    ~Centre() { stop(); }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    int port() const { return port_; }
    std::string url;

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

TEST(DeviceLink, TheWaitGrowsToAnHour) {
    const std::pair<int, int> cases[] = {{1, 5}, {2, 10}, {3, 20}, {10, 2560}, {11, 3600}, {40, 3600}};
    for (const auto& [failures, seconds] : cases) EXPECT_EQ(centre::retry_seconds(failures), seconds) << failures;
}

TEST(DeviceLink, ADevicesRowsReachTheCentreOnceUnderTheCentresIds) {
    ASSERT_TRUE(centre::start_crypto());
    const std::filesystem::path device = test_env::make_temp_dir("ondari_device");
    const std::filesystem::path data = test_env::make_temp_dir("ondari_centre_data");
    // The device's own files, as the game writes them.
    append(device / (KEY + "_residents.csv"),
           "player,added_at,last_played,continue_level,id\r\n김순자,2025-03-01T09:00:00,,0,aaaa0001\r\n");
    append(device / (KEY + "_players.csv"), "started_at,player,session\r\n2025-03-14T10:21:30,aaaa0001," + S1 + "\r\n");
    append(device / (KEY + "_answers.csv"),
           "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player,session\r\n" +
               answer_row(1, "aaaa0001") + answer_row(2, "aaaa0001") +
               // from before the session column: the centre cannot place it, so it stays home
               KEY + ",2025-03-01T10:00:00,2025-03-01T10:00:05,1,1,woman,sad,sad;calm;happy,sad,1,2.0,\r\n");
    append(device / (KEY + "_sessions.csv"),
           "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
           "hints_used,restarts,score\r\n" + KEY + ",stopped,2025-03-14T10:21:30,2025-03-14T10:21:40,10,ko,0,2,0,0,0,2\r\n");

    auto centre = std::make_unique<Centre>(data);
    ASSERT_FALSE(centre->url.empty());
    const auto code = centre::make_pair_code(data, static_cast<std::int64_t>(std::time(nullptr)));
    ASSERT_TRUE(code);
    EXPECT_EQ(centre::pair_with_centre(device, centre->url, "000000x"), std::optional<std::string>(
        "the centre refused the code: the pairing code is wrong"));
    ASSERT_EQ(centre::pair_with_centre(device, centre->url, *code), std::nullopt);
    const auto link = centre::load_link(device);
    ASSERT_TRUE(link);
    struct stat info {};
    ASSERT_EQ(stat((device / centre::LINK_FILE).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);

    centre::Sent sent = centre::send_waiting_rows(device, KEY, *link);
    EXPECT_TRUE(sent.done) << sent.problem;
    EXPECT_EQ(sent.rows, 4u);
    EXPECT_EQ(sent.skipped, 1u);
    const std::string players = read_all(data / (KEY + "_players.csv"));
    EXPECT_EQ(players.find("aaaa0001"), std::string::npos);  // the centre's own id for her
    EXPECT_NE(read_all(data / (KEY + "_residents.csv")).find("김순자"), std::string::npos);
    EXPECT_EQ(centre::send_waiting_rows(device, KEY, *link).rows, 0u);

    // The centre away: the new row waits; back, it goes.
    append(device / (KEY + "_answers.csv"), answer_row(3, "aaaa0001"));
    const int port = centre->port();
    centre.reset();
    sent = centre::send_waiting_rows(device, KEY, *link);
    EXPECT_FALSE(sent.done);
    EXPECT_FALSE(sent.problem.empty());
    centre = std::make_unique<Centre>(data, port);
    ASSERT_FALSE(centre->url.empty());
    sent = centre::send_waiting_rows(device, KEY, *link);
    EXPECT_TRUE(sent.done) << sent.problem;
    EXPECT_EQ(sent.rows, 1u);

    // Every answer lost (the outbox gone): all sent again, each taken once.
    std::filesystem::remove(device / centre::OUTBOX_FILE);
    EXPECT_EQ(centre::send_waiting_rows(device, KEY, *link).rows, 5u);
    EXPECT_EQ(rows_in(data / (KEY + "_answers.csv")), 3);
    EXPECT_EQ(rows_in(data / (KEY + "_players.csv")), 1);
    EXPECT_EQ(rows_in(data / (KEY + "_sessions.csv")), 1);

    // The players file replaced by a shorter one (a resident renamed in its
    // rows from before ids) and a row appended: the row is not lost behind
    // the old offset.
    const std::string S2 = "22222222222222222222222222222222";
    std::filesystem::remove(device / (KEY + "_players.csv"));
    append(device / (KEY + "_players.csv"), "started_at,player,session\r\n2025-03-15T09:00:00,aaaa0001," + S2 + "\r\n");
    sent = centre::send_waiting_rows(device, KEY, *link);
    EXPECT_TRUE(sent.done) << sent.problem;
    EXPECT_NE(read_all(data / (KEY + "_players.csv")).find(S2), std::string::npos);
    EXPECT_EQ(rows_in(data / (KEY + "_players.csv")), 2);
    centre.reset();
    std::filesystem::remove_all(device);
    std::filesystem::remove_all(data);
}

}  // namespace
