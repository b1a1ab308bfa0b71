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
#include "centre/resident_copy.h"
#include "centre/secrets.h"
#include "residents/residents.h"
#include "test_env.h"

namespace {

const std::string KEY = "novari_53_emotion_recognition";
const std::string S1 = "11111111111111111111111111111111";

// A file that cannot be opened reads as empty text, which rows_in then counts as no rows.
std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the file if it is not there yet. The temporary stream closes at the end of the statement,
// so the text is on hand for whoever reads the file next.
void append(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// Counts line ends and takes one off for the header: a header and two rows have three, which gives
// 2. An empty file gives 0, not -1.
int rows_in(const std::filesystem::path& path) {
    const std::string text = read_all(path);
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines > 0 ? lines - 1 : 0;
}

// The thirteen columns from before strength and mode. The question is also the last digit of the
// answer's time, so it has to be a single digit.
std::string answer_row(int question, const std::string& player) {
    return KEY + ",2025-03-14T10:21:30,2025-03-14T10:21:3" + std::to_string(question) + ",1," +
           std::to_string(question) + ",woman,happy,happy;sad;calm,happy,1,2.0," + player + "," + S1 + "\r\n";
}

std::string support_header() {
    return "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player,session,"
           "strength,mode\r\n";
}

// Runs the real program as a child process and owns it: the constructor returns once the program
// has printed its first line, and the destructor ends it. With port 0 the system picks a free
// port, which is then read out of that line.
class Centre {
public:
    Centre(const std::filesystem::path& data, int port = 0) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            // The program's standard output goes into the pipe, where the parent waits for its
            // first line.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            const std::string listen = "127.0.0.1:" + std::to_string(port);
            // execl takes its arguments as an open list, so the end has to be marked by a null of
            // pointer type.
            execl(ONDARI_CENTRE, ONDARI_CENTRE, "--data", data.c_str(), "--listen", listen.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit leaves out the exit handlers and buffered output
            // that the child copied from the test program.
            _exit(127);
        }
        // The parent has to let go of its own writing end. Otherwise the read below would never
        // see the end of the pipe if the child died without printing a line, and the test would
        // hang.
        close(out[1]);
        std::string banner;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') banner += c;
        close(out[0]);
        const std::size_t scheme = banner.find("http://");
        // The address runs to the next space. Without one, find gives npos, and substr cuts the
        // huge length down to the end of the text.
        if (scheme != std::string::npos) url = banner.substr(scheme, banner.find(' ', scheme) - scheme);
        port_ = url.empty() ? 0 : std::stoi(url.substr(url.rfind(':') + 1));
    }
    ~Centre() { stop(); }
    void stop() {
        // Makes a second stop harmless, as when the destructor follows a stop() by hand. It also
        // covers a failed fork: kill with -1 would signal every process the user may signal.
        if (pid_ <= 0) return;
        // SIGKILL cannot be caught, so the centre gets no chance to finish anything, much as in a
        // power cut. waitpid then makes sure it is gone before a new one takes the port.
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
    // The wait starts at 5 seconds and doubles: the tenth failure gives 5 times 512, or 2560. The
    // eleventh would be 5120 and is held at 3600. With 40 failures plain doubling would no longer
    // fit in an int, so the limit must hold there too.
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
    // The sessions file below has no session column. What ties its row to S1 is the start time,
    // 10:21:30, which it shares with this row.
    append(device / (KEY + "_players.csv"), "started_at,player,session\r\n2025-03-14T10:21:30,aaaa0001," + S1 + "\r\n");
    append(device / (KEY + "_answers.csv"),
           "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player,session\r\n" +
               answer_row(1, "aaaa0001") + answer_row(2, "aaaa0001") +
               // from before the session column: the centre cannot place it, so it stays home
               KEY + ",2025-03-01T10:00:00,2025-03-01T10:00:05,1,1,woman,sad,sad;calm;happy,sad,1,2.0,\r\n");
    append(device / (KEY + "_sessions.csv"),
           "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
           "hints_used,restarts,score\r\n" + KEY + ",stopped,2025-03-14T10:21:30,2025-03-14T10:21:40,10,ko,0,2,0,0,0,2\r\n");

    // Held by pointer so that it can be ended and started again in the middle of the test. The
    // variable's name does not hide the namespace, since a name before :: is looked up among
    // namespaces and types.
    auto centre = std::make_unique<Centre>(data);
    ASSERT_FALSE(centre->url.empty());
    // Made with the real time, because the running centre judges the code's age by its own clock.
    const auto code = centre::make_pair_code(data, static_cast<std::int64_t>(std::time(nullptr)));
    ASSERT_TRUE(code);
    // Seven characters can never equal a six-character code, so this is wrong whatever the code
    // is. The result is the problem's text, and nullopt means paired.
    EXPECT_EQ(centre::pair_with_centre(device, centre->url, "000000x"), std::optional<std::string>(
        "the centre refused the code: the pairing code is wrong"));
    ASSERT_EQ(centre::pair_with_centre(device, centre->url, *code), std::nullopt);
    const auto link = centre::load_link(device);
    ASSERT_TRUE(link);
    struct stat info {};
    ASSERT_EQ(stat((device / centre::LINK_FILE).c_str(), &info), 0);
    // Neither the group nor others have any right to the link file.
    EXPECT_EQ(info.st_mode & 0077, 0u);

    centre::Sent sent = centre::send_waiting_rows(device, KEY, *link);
    EXPECT_TRUE(sent.done) << sent.problem;
    // One players row, two answers and one session make four. The answer without a session is
    // counted as skipped and does not hold the others back.
    EXPECT_EQ(sent.rows, 4u);
    EXPECT_EQ(sent.skipped, 1u);
    const std::string players = read_all(data / (KEY + "_players.csv"));
    EXPECT_EQ(players.find("aaaa0001"), std::string::npos);  // the centre's own id for her
    EXPECT_NE(read_all(data / (KEY + "_residents.csv")).find("김순자"), std::string::npos);
    EXPECT_EQ(centre::send_waiting_rows(device, KEY, *link).rows, 0u);

    // The centre away: the new row waits; back, it goes.
    append(device / (KEY + "_answers.csv"), answer_row(3, "aaaa0001"));
    // Taken before the centre is ended, because the device's link holds the address with this port
    // and the new centre has to answer there.
    const int port = centre->port();
    centre.reset();
    // The failed sending must leave the outbox where it was, so that the row goes out with the
    // next one.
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
    // The count is of rows sent, not of rows new to the centre: one player, three answers and one
    // session. The centre's files below still have each of them once.
    EXPECT_EQ(centre::send_waiting_rows(device, KEY, *link).rows, 5u);
    EXPECT_EQ(rows_in(data / (KEY + "_answers.csv")), 3);
    EXPECT_EQ(rows_in(data / (KEY + "_players.csv")), 1);
    EXPECT_EQ(rows_in(data / (KEY + "_sessions.csv")), 1);

    // The players file replaced by a shorter one (a resident renamed in its
    // rows from before ids) and a row appended: the row is not lost behind
    // the old offset.
    const std::string S2 = "22222222222222222222222222222222";
    // The new file has the same header and one row of the same length, so the old offset lies
    // exactly at its end. Its length alone does not show that the row in it is another one.
    std::filesystem::remove(device / (KEY + "_players.csv"));
    append(device / (KEY + "_players.csv"), "started_at,player,session\r\n2025-03-15T09:00:00,aaaa0001," + S2 + "\r\n");
    sent = centre::send_waiting_rows(device, KEY, *link);
    EXPECT_TRUE(sent.done) << sent.problem;
    EXPECT_NE(read_all(data / (KEY + "_players.csv")).find(S2), std::string::npos);
    // The centre's log only grows: the row of S1 stays although the device no longer has it, and
    // the one of S2 joins it.
    EXPECT_EQ(rows_in(data / (KEY + "_players.csv")), 2);
    // The centre is ended first, so that it does not write into its folder while that is being
    // removed.
    centre.reset();
    std::filesystem::remove_all(device);
    std::filesystem::remove_all(data);
}

// Pairs a device folder with the centre running on data. The result is empty if no code could be
// made or if pair_with_centre gives back a problem, so the callers check it before use.
std::optional<centre::Link> paired(const std::filesystem::path& device, const std::filesystem::path& data,
                                   const std::string& url) {
    const auto code = centre::make_pair_code(data, static_cast<std::int64_t>(std::time(nullptr)));
    if (!code || centre::pair_with_centre(device, url, *code)) return std::nullopt;
    return centre::load_link(device);
}

TEST(DeviceLink, AResidentGoesOnOnAnotherDeviceFromTheCentresRows) {
    ASSERT_TRUE(centre::start_crypto());
    const std::filesystem::path one = test_env::make_temp_dir("ondari_device_one");
    const std::filesystem::path two = test_env::make_temp_dir("ondari_device_two");
    const std::filesystem::path data = test_env::make_temp_dir("ondari_centre_data");
    // On the first device she played levels 1 and 2 of a game: happy right
    // three times at full.
    append(one / (KEY + "_residents.csv"),
           "player,added_at,last_played,continue_level,id,adapt_strength\r\n"
           "김순자,2025-03-01T09:00:00,2025-03-14T10:21:30,3,aaaa0001,1\r\n");
    append(one / (KEY + "_players.csv"), "started_at,player,session\r\n2025-03-14T10:21:30,aaaa0001," + S1 + "\r\n");
    std::string answers = support_header();
    // Five questions to a level: q 5 is level 1 question 5, and q 6 is level 2 question 1. The
    // seconds run from 11 to 20, always two digits. The first three faces are happy and the other
    // seven sad, all answered right at 100.
    for (int q = 1; q <= 10; ++q)
        answers += KEY + ",2025-03-14T10:21:30,2025-03-14T10:22:" + std::to_string(10 + q) + "," +
                   std::to_string(1 + (q - 1) / 5) + "," + std::to_string(1 + (q - 1) % 5) + ",woman," +
                   (q <= 3 ? "happy" : "sad") + ",happy;sad;calm," + (q <= 3 ? "happy" : "sad") +
                   ",1,2.0,aaaa0001," + S1 + ",100,training\r\n";
    append(one / (KEY + "_answers.csv"), answers);

    Centre centre(data);
    ASSERT_FALSE(centre.url.empty());
    const auto link_one = paired(one, data, centre.url);
    const auto link_two = paired(two, data, centre.url);
    ASSERT_TRUE(link_one && link_two);
    // Her rows go to the centre first, since it works out from them what the other device is to be
    // told.
    EXPECT_TRUE(centre::send_waiting_rows(one, KEY, *link_one).done);
    EXPECT_EQ(centre::follow_centre_residents(logs::LogPlace(one), KEY, *link_one), std::nullopt);

    // The second device has never seen her: she is on its list, going on at
    // level 3, her happy faces one step weaker.
    ASSERT_TRUE(residents::make_resident_store(KEY, logs::LogPlace(two))->add({"박영희", "2025-03-15T09:00:00", "", 0, ""}));
    EXPECT_EQ(centre::follow_centre_residents(logs::LogPlace(two), KEY, *link_two), std::nullopt);
    const auto on_two = residents::make_resident_store(KEY, logs::LogPlace(two))->load();
    const residents::Resident* her = residents::find_resident(on_two, "김순자");
    ASSERT_TRUE(her);
    EXPECT_EQ(her->continue_level, 3);
    // The start of her game, not the time of her last answer in it.
    EXPECT_EQ(her->last_played, "2025-03-14T10:21:30");
    struct stat info {};
    ASSERT_EQ(stat((two / centre::RESIDENTS_COPY_FILE).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
    // The one added on the second device is on the first one's list now.
    EXPECT_EQ(centre::follow_centre_residents(logs::LogPlace(one), KEY, *link_one), std::nullopt);
    EXPECT_TRUE(residents::find_resident(residents::make_resident_store(KEY, logs::LogPlace(one))->load(), "박영희"));

    // Renamed on the second device: so on the first, not a second person.
    ASSERT_EQ(residents::make_resident_store(KEY, logs::LogPlace(two))->rename("김순자", "김순애"),
              residents::NameProblem::none);
    // The order matters: the device with the new name has to tell the centre before the first
    // device asks it.
    EXPECT_EQ(centre::follow_centre_residents(logs::LogPlace(two), KEY, *link_two), std::nullopt);
    EXPECT_EQ(centre::follow_centre_residents(logs::LogPlace(one), KEY, *link_one), std::nullopt);
    const auto on_one = residents::make_resident_store(KEY, logs::LogPlace(one))->load();
    EXPECT_TRUE(residents::find_resident(on_one, "김순애"));
    EXPECT_FALSE(residents::find_resident(on_one, "김순자"));
    // The renamed resident and the one added on the second device. A rename taken for a new person
    // would make three.
    EXPECT_EQ(on_one.size(), 2u);

    // The centre away: the second device goes on from its copy.
    centre.stop();
    // A result here is the problem's text, so the device knows it did not reach the centre. The
    // copy kept from the last time it did is still there to read.
    EXPECT_NE(centre::follow_centre_residents(logs::LogPlace(two), KEY, *link_two), std::nullopt);
    const auto copy = centre::load_residents_copy(two);
    ASSERT_TRUE(copy);
    const centre::CentreResident* there = centre::centre_resident(*copy, "김순애");
    ASSERT_TRUE(there);
    EXPECT_EQ(there->strengths.strength("happy"), 90);
    // The third right answer brings sad to 90. The four after it were still shown at 100, and they
    // do not carry it on to 80.
    EXPECT_EQ(there->strengths.strength("sad"), 90);  // seven right, all shown full: one step
    // The time of the tenth answer: 10 and q, with q at 10, gives second 20.
    EXPECT_EQ(there->strengths_up_to, "2025-03-14T10:22:20");
    for (const auto& dir : {one, two, data}) std::filesystem::remove_all(dir);
}

}  // namespace
