/*
 * Runs the report program inside the test process on small CSV logs and checks what it gives back:
 * exit status, the two text streams, the page or workbook, and the paths handed to the opener. A
 * typical test plants logs under a temporary folder, calls start(), then searches the page's text
 * for fragments of its JSON figures. The fixture replaces the default folders, the clock and the
 * opener, so a run neither depends on today's date nor starts a browser. The statuses expected are
 * 0 for a report made, 1 for a file that cannot be written, 2 for wrong arguments and 3 for a
 * given folder that cannot be read. One test outside the fixture runs the real opener against a
 * script.
 */
#include "game/report_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/report_source.h"
#include "game/workbook_writer.h"
#include "os/file_path.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and UTF-16 bytes as they are on disk. A file that cannot be opened
// reads as an empty string, so a missing page shows up as a failed search, not as an exception.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. Binary mode keeps "\r\n" from turning into "\r\r\n" on Windows. The
// parent folder must exist already: a failed open is silent here and shows only in later checks.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// One stopped session with 1 correct and 1 wrong answer; the tests' totals of 1 session and 2
// answers come from this row.
const std::string SESSIONS =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,"
    "restarts,score\r\n"
    "novari_53_emotion_recognition,stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1\r\n";
// The two answers of the session above, tied to it by the same started_at: sad chosen for sad
// (correct 1), sad chosen for angry (correct 0). No column names a player.
const std::string ANSWERS =
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds\r\n"
    "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0\r\n"
    "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:12,1,2,man,angry,angry;sad;worried,sad,0,4.5\r\n";

class ReportProgram : public ::testing::Test {
protected:
    // Neither default folder is created here, only named. A test that wants logs creates the
    // folder itself, and one that does not is testing the case of no folder at all.
    void SetUp() override {
        dir = test_env::make_temp_dir("ondari_report_");
        run.default_folders = {dir / "session_logs", dir / "data" / "session_logs"};
        run.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)); };
        // Records the path and reports success, so a test can check what would have been opened,
        // and how often.
        run.opener = [this](const fs::path& file) {
            opened.push_back(file);
            return true;
        };
    }
    // Errors go into an error_code because a cleanup that fails must not throw out of the
    // teardown. Only the top folder gets its permissions back here; a test that locks a subfolder
    // has to unlock it itself.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    // Empties both streams first, so the text checked afterwards belongs to the latest run alone.
    // The list of opened paths is not emptied: it grows over all runs of one test.
    int start(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return game::run_report(args, run, out, err);
    }

    fs::path dir;
    game::ReportRun run;
    std::vector<fs::path> opened;
    std::ostringstream out, err;
};

TEST_F(ReportProgram, ReadsTheGamesLogFolderWritesThePageBesideItAndOpensIt) {
    fs::create_directories(run.default_folders[0]);
    write_file(game::session_log_file(run.default_folders[0]), SESSIONS);
    write_file(game::answer_log_file(run.default_folders[0]), ANSWERS);
    ASSERT_EQ(start({}), 0) << err.str();
    const fs::path page = run.default_folders[0] / "ondari_report.html";
    // Comparing the whole list checks both the path and that the opener was called exactly once.
    ASSERT_EQ(opened, std::vector<fs::path>{page});
    const std::string html = read_file(page);
    // 1 correct and 1 wrong make a total of 2, and 1 of 2 is 50 percent.
    EXPECT_NE(html.find("\"sessions\":{\"total\":1,\"completed\":0,\"stopped\":1},\"answers\":{\"total\":2,\"correct\":1,"
                        "\"percent_correct\":50}"),
              std::string::npos);
    EXPECT_NE(html.find("\"answer_rows\":2,"), std::string::npos);
    EXPECT_NE(html.find("\"rows_skipped\":0,\"people\":[{\"name\":\"손님\","), std::string::npos);
    EXPECT_NE(out.str().find(page.string()), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ReportProgram, RowsInTheUsersDataFolderCountToo) {
    // The folder beside the program could not be written for a while, so
    // the later rows went to the user's data folder.
    const fs::path fallback = run.default_folders[1];
    fs::create_directories(run.default_folders[0]);
    fs::create_directories(fallback);
    write_file(game::session_log_file(run.default_folders[0]), SESSIONS);
    // The cut keeps the header and its "\r\n" (hence + 2), so this folder's file is a complete CSV
    // with one completed session of its own.
    write_file(game::session_log_file(fallback),
               SESSIONS.substr(0, SESSIONS.find("\r\n") + 2) +
                   "novari_53_emotion_recognition,completed,2025-03-14T09:00:00,2025-03-14T09:20:00,1200,ko,0,90,10,0,0,90\r\n");
    write_file(game::answer_log_file(fallback), ANSWERS);
    ASSERT_EQ(start({}), 0) << err.str();
    // Rows are gathered from both folders, but the page goes into the first one.
    const std::string html = read_file(run.default_folders[0] / "ondari_report.html");
    // The answer total is summed from the session rows: 1 + 1 from the first folder and 90 + 10
    // from the second make 102. The answer log holds just 2 rows, which answer_rows counts
    // separately.
    EXPECT_NE(html.find("\"sessions\":{\"total\":2,\"completed\":1,\"stopped\":1},\"answers\":{\"total\":102,"),
              std::string::npos);
    EXPECT_NE(html.find("\"answer_rows\":2,"), std::string::npos);
    EXPECT_NE(html.find("\"rows_skipped\":0,"), std::string::npos);
}

TEST_F(ReportProgram, AFolderOnTheCommandLineAndAnOutputFile) {
    const fs::path other = dir / "copied logs";
    fs::create_directories(other);
    write_file(game::session_log_file(other), SESSIONS);
    // The default folders do not exist in this test, so the one session found can only have come
    // from the folder named on the command line.
    ASSERT_EQ(start({other.string(), "--output", (dir / "r.html").string(), "--no-open"}), 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(read_file(dir / "r.html").find("\"sessions\":{\"total\":1,"), std::string::npos);
}

TEST_F(ReportProgram, AFolderNamedInKoreanIsNamedRightOnThePage) {
    // The page is UTF-8 whatever the system's code page.
    run.default_folders = {dir / os::utf8_path("옮긴 기록")};
    fs::create_directories(run.default_folders[0]);
    write_file(game::session_log_file(run.default_folders[0]), SESSIONS);
    ASSERT_EQ(start({"--no-open"}), 0) << err.str();
    const std::string html = read_file(run.default_folders[0] / "ondari_report.html");
    // The folder's name must stand as plain UTF-8 text at the end of a paragraph, neither escaped
    // nor converted.
    EXPECT_NE(html.find("옮긴 기록</p>"), std::string::npos);
    EXPECT_NE(html.find("\"sessions\":{\"total\":1,"), std::string::npos);
}

TEST_F(ReportProgram, KoreanFolderAndOutputOnTheCommandLineArriveAsUtf8) {
    // Arguments come as UTF-8 text on every system (on Windows from the wide
    // command line): read as the system's code page they would name another folder.
    const fs::path logs = dir / os::utf8_path("김순자 기록");
    const fs::path page = dir / os::utf8_path("보고서.html");
    fs::create_directories(logs);
    write_file(game::session_log_file(logs), SESSIONS);
    ASSERT_EQ(start({os::utf8_text(logs), "--output", os::utf8_text(page), "--no-open"}), 0) << err.str();
    EXPECT_NE(read_file(page).find("\"sessions\":{\"total\":1,"), std::string::npos);
    // The line on standard output that names the page has to be UTF-8 as well, not just the file
    // name on disk.
    EXPECT_NE(out.str().find(os::utf8_text(page)), std::string::npos) << out.str();
}

TEST_F(ReportProgram, NoLogsYetStillGivesAPageInAPlaceOfTheUsersOwn) {
    // The folder does not even exist: the page goes to the user's own runtime
    // folder, or else to a new private file in the temporary folder, never
    // to a name another user could have put there first.
#ifdef _WIN32
    const char* const temp_variable = "TMP";
#else
    const char* const temp_variable = "TMPDIR";
#endif
    // Sets the variable, or removes it when value is null, and returns what it held before. The
    // old value is copied into a string first, because the pointer from getenv may no longer be
    // valid once the environment changes.
    const auto with_env = [&](const char* name, const char* value) {
        const char* old = std::getenv(name);
        const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
        if (value) test_env::set_env(name, value); else test_env::unset_env(name);
        return saved;
    };
    // An empty optional means the variable was not set before, so it is removed again; setting it
    // to "" would leave later tests a different environment.
    const auto restore = [](const char* name, const std::optional<std::string>& saved) {
        if (saved) test_env::set_env(name, saved->c_str()); else test_env::unset_env(name);
    };
    // Pointing the temporary folder at the test's own folder lets the checks find the pages there,
    // and the teardown removes them.
    const auto old_temp = with_env(temp_variable, dir.string().c_str());
#ifdef _WIN32
    const int status = start({});
    restore(temp_variable, old_temp);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dir / "ondari_report.html");
#else
    const fs::path runtime = dir / "run";
    const fs::path open_runtime = dir / "everyone";
    fs::create_directories(runtime);
    fs::create_directories(open_runtime);
    // The two candidates differ only in permissions: this one is open to its owner alone, the
    // other to everybody. Permissions are set explicitly because the mode of a new folder depends
    // on the umask.
    fs::permissions(runtime, fs::perms::owner_all);
    fs::permissions(open_runtime, fs::perms::all);
    const auto old_runtime = with_env("XDG_RUNTIME_DIR", runtime.c_str());
    // Three runs, with checks held back until the environment is restored: a failing ASSERT leaves
    // the test at once and would otherwise carry the changed variables into the next ones.
    const int in_runtime = start({});
    test_env::set_env("XDG_RUNTIME_DIR", open_runtime.c_str());  // not the user's alone: not used
    const int first = start({});
    test_env::unset_env("XDG_RUNTIME_DIR");
    const int second = start({});
    restore("XDG_RUNTIME_DIR", old_runtime);
    restore(temp_variable, old_temp);
    ASSERT_EQ(in_runtime, 0);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 0);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], runtime / "ondari_report.html");
    // Both runs fell back to the temporary folder, and each must have made a new file instead of
    // reusing one name.
    EXPECT_NE(opened[1], opened[2]);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(opened[i].parent_path(), dir);
        // rfind with position 0 can match only at the very start, so a result of 0 means the name
        // begins with the prefix.
        EXPECT_EQ(opened[i].filename().string().rfind("ondari_report_", 0), 0u) << opened[i];
        EXPECT_EQ(opened[i].extension(), ".html");
    }
    for (const fs::path& page : opened) {
        // The mask drops special bits such as set-group-ID before comparing. What remains must be
        // exactly 0600, for the page in the runtime folder as well as for the two temporary ones.
        EXPECT_EQ(fs::status(page).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << page;
    }
#endif
    EXPECT_NE(read_file(opened[0]).find("아직 기록이 없습니다"), std::string::npos);
}

// A folder given that is not there, or is no folder, or cannot be read is
// said, with its name, and never looks like a centre with no records.
TEST_F(ReportProgram, AFolderGivenThatCannotBeReadIsSaidAndFails) {
    fs::create_directories(dir / "locked");
    write_file(dir / "a_file", "x");
    fs::permissions(dir / "locked", fs::perms::none);
    // Root, and Windows, read it all the same: that case is then left out.
    std::error_code listing;
    // Constructing the iterator tries to open the folder and puts a refusal into listing. The
    // process's real rights decide, which a look at the permission bits could not tell for root.
    fs::directory_iterator(dir / "locked", listing);
    const bool locked_reads = !listing;
    const struct {
        fs::path folder;
        std::string korean, english;
    } cases[] = {
        {dir / os::utf8_path("없는 기록"), "기록 폴더가 없습니다", "the log folder does not exist"},
        {dir / "a_file", "기록 폴더가 아니라 파일입니다", "not a folder"},
        {dir / "locked", "기록 폴더를 읽을 수 없습니다", "the log folder cannot be read"},
    };
    std::vector<std::string> shown;
    // Collects what would be shown to the user outside the two streams, so the loop can check that
    // each failure shows exactly one message.
    run.show_problem = [&](const std::string& text) { shown.push_back(text); };
    for (const auto& c : cases) {
        if (c.folder == dir / "locked" && locked_reads) continue;
        SCOPED_TRACE(c.english);
        // The list is shared by all cases, so it is emptied before each run; otherwise the size
        // check would count earlier messages.
        shown.clear();
        EXPECT_EQ(start({os::utf8_text(c.folder), "--no-open"}), 3);
        const std::string name = os::utf8_text(c.folder);
        // Standard error carries the message in Korean and in English, each with the program's
        // name in front, and the folder's name. The shown text must begin with the Korean message
        // directly, without that prefix.
        EXPECT_NE(err.str().find("ondari-report: " + c.korean), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("ondari-report: " + c.english), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(name), std::string::npos) << err.str();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].find(c.korean), 0u) << shown[0];
        EXPECT_EQ(out.str(), "");
    }
    // Unlocked again so that the teardown can list and remove it.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    // There but empty: the calm page, and nothing shown.
    shown.clear();
    fs::create_directories(dir / "empty");
    EXPECT_EQ(start({os::utf8_text(dir / "empty"), "--no-open"}), 0);
    EXPECT_NE(read_file(dir / "empty" / "ondari_report.html").find("아직 기록이 없습니다"), std::string::npos);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(opened.empty());
}

// For the Windows uninstaller's last page: the game's own log folder, as
// UTF-16LE, and no report made.
TEST_F(ReportProgram, TheLogFolderIsWrittenForTheUninstaller) {
    run.default_folders = {dir / os::utf8_path("온다리 기록"), dir / "data"};
    ASSERT_EQ(start({"--log-folder", os::utf8_text(dir / "where.txt")}), 0);
    const std::u16string expected = run.default_folders[0].u16string();
    const std::string bytes = read_file(dir / "where.txt");
    // Exactly two bytes per UTF-16 unit leaves no room for a byte order mark or a line end after
    // the path.
    ASSERT_EQ(bytes.size(), expected.size() * 2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The low byte comes first: 온 is U+C628, so its bytes are 28 C6, and 0x28 | 0xC6 << 8
        // gives 0xC628. The casts to unsigned char keep bytes above 0x7F from being sign-extended.
        EXPECT_EQ(static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8,
                  expected[i]);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(fs::exists(run.default_folders[0] / "ondari_report.html"));
    EXPECT_EQ(start({"--log-folder", (dir / "no" / "such" / "where.txt").string()}), 1);
}

TEST_F(ReportProgram, APeriodCountsFromTheDayOfTheClock) {
    // The clock reads 2023-11-14 22:13 UTC: November 2023 in any time zone
    // from UTC-10 to UTC+14.
    fs::create_directories(run.default_folders[0]);
    // Three sessions, one per case: March 2025 lies after the clock's day, 2 November 2023 in the
    // current month and 30 October 2023 in the month before. Each period below must pick out just
    // one.
    write_file(game::session_log_file(run.default_folders[0]),
               SESSIONS + "novari_53_emotion_recognition,completed,2023-11-02T09:00:00,2023-11-02T09:20:00,1200,ko,0,90,"
                          "10,0,0,90\r\n"
                          "novari_53_emotion_recognition,stopped,2023-10-30T09:00:00,2023-10-30T09:05:00,300,ko,0,9,1,0,0,9\r\n");
    const fs::path page = dir / "r.html";
    ASSERT_EQ(start({"--period", "this-month", "--output", page.string(), "--no-open"}), 0) << err.str();
    std::string html = read_file(page);
    // The text stops at "2023-11-1" because this month ends on the clock's day, which is the 14th
    // or the 15th depending on the local time zone.
    EXPECT_NE(html.find("\"period\":{\"name\":\"this-month\",\"from\":\"2023-11-01\",\"to\":\"2023-11-1"),
              std::string::npos);
    EXPECT_NE(html.find("\"sessions\":{\"total\":1,\"completed\":1,\"stopped\":0}"), std::string::npos);
    ASSERT_EQ(start({"--period", "last-month", "--output", page.string(), "--no-open"}), 0) << err.str();
    html = read_file(page);
    // Last month is over, so both of its ends are fixed in every time zone and the whole fragment
    // can be compared.
    EXPECT_NE(html.find("\"period\":{\"name\":\"last-month\",\"from\":\"2023-10-01\",\"to\":\"2023-10-31\"}"),
              std::string::npos);
    EXPECT_NE(html.find("\"sessions\":{\"total\":1,\"completed\":0,\"stopped\":1}"), std::string::npos);
}

TEST_F(ReportProgram, ThePlayersFileNamesEachPersonAndLongLogsAreReadWhole) {
    // Some 3 MB of answers: rows fall across the program's 1 MB reads.
    const fs::path logs = run.default_folders[0];
    fs::create_directories(logs);
    // Ties a session's started_at to a name. The name contains a comma and is therefore quoted; a
    // reader that split on every comma would cut it after "박영자".
    write_file(game::players_file(logs), "started_at,player\r\n2025-03-13T09:00:00,\"박영자, 2층\"\r\n");
    write_file(game::session_log_file(logs), SESSIONS);
    std::string answers = ANSWERS.substr(0, ANSWERS.find("\r\n") + 2);
    // One row is 128 bytes in UTF-8, so 25,000 rows make 3,200,000 bytes, just over the 3 MiB
    // (3,145,728) that the ASSERT below asks for. Shortening the row or lowering ROWS can drop
    // below that.
    const std::string row =
        "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,"
        "\"박영자, 2층\"\r\n";
    constexpr int ROWS = 25'000;
    for (int i = 0; i < ROWS; ++i) answers += row;
    ASSERT_GT(answers.size(), 3u << 20);
    write_file(game::answer_log_file(logs), answers);
    ASSERT_EQ(start({"--no-open"}), 0) << err.str();
    const std::string html = read_file(logs / "ondari_report.html");
    // A row lost or torn at the edge of a read would lower this count or raise rows_skipped.
    EXPECT_NE(html.find("\"answer_rows\":25000,"), std::string::npos);
    EXPECT_NE(html.find("\"rows_skipped\":0,\"people\":[{\"name\":\"박영자, 2층\",\"sessions\":{\"total\":1,"),
              std::string::npos);
    EXPECT_NE(html.find("<h2>박영자, 2층</h2>"), std::string::npos);
}

#ifndef _WIN32
TEST_F(ReportProgram, ReadsOnlyRegularFilesOfTheFolder) {
    // Whatever stands in a log's place: read when it is a log of the folder,
    // else refused with a word on stderr, never waited on and never held whole.
    const fs::path logs = run.default_folders[0];
    const fs::path sessions = game::session_log_file(logs);
    const fs::path answers = game::answer_log_file(logs);
    write_file(dir / "elsewhere.csv", SESSIONS);
    // One thing planted in a log's place, with what must follow: a phrase on stderr, or silence
    // for "", and a fragment the page must contain.
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* said;  // on stderr; nothing for ""
        const char* figures;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(sessions.c_str(), 0600), 0); }, "not a regular file",
         "\"sessions\":{\"total\":0,"},
        {"a link to /dev/zero",
         [&] {
             // The session log beside the link is an ordinary file and must still be counted:
             // refusing one log does not stop the other from being read.
             write_file(sessions, SESSIONS);
             fs::create_symlink("/dev/zero", answers);
         },
         "a link out of the log folder", "\"sessions\":{\"total\":1,"},
        {"a link out of the folder", [&] { fs::create_symlink(dir / "elsewhere.csv", sessions); },
         "a link out of the log folder", "\"sessions\":{\"total\":0,"},
        {"a folder", [&] { fs::create_directory(sessions); }, "not a regular file", "\"sessions\":{\"total\":0,"},
        {"a link to a log of the folder",
         [&] {
             write_file(logs / "kept.csv", SESSIONS);
             // The target is relative, so it resolves against the folder of the link itself and
             // stays inside the log folder.
             fs::create_symlink("kept.csv", sessions);
         },
         "", "\"sessions\":{\"total\":1,"},
        {"a last line of 3 MiB that never ends",
         [&] { write_file(answers, ANSWERS + std::string(3 << 20, 'x')); }, "", "\"rows_skipped\":1,"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder. remove_all deletes a link itself and not its
        // target, so elsewhere.csv survives for the next case.
        fs::remove_all(logs);
        fs::create_directories(logs);
        c.plant();
        // A refused log is no failure of the program: the page is still made and the status stays
        // 0.
        ASSERT_EQ(start({"--no-open"}), 0) << c.what;
        if (*c.said) {
            EXPECT_NE(err.str().find(c.said), std::string::npos) << c.what << ": " << err.str();
            EXPECT_NE(err.str().find("읽지 않았습니다"), std::string::npos) << c.what << ": " << err.str();
        } else {
            EXPECT_EQ(err.str(), "") << c.what;
        }
        EXPECT_NE(read_file(logs / "ondari_report.html").find(c.figures), std::string::npos) << c.what;
    }
}

TEST_F(ReportProgram, ThePageReplacesALinkInItsPlaceAndNeverWritesThroughIt) {
    const fs::path logs = run.default_folders[0];
    fs::create_directories(logs);
    write_file(game::session_log_file(logs), SESSIONS);
    write_file(dir / "victim", "keep");
    // Covers both ways a page gets its place: the default name in the log folder, and a path given
    // with --output. Only the second needs the extra arguments built below.
    for (const fs::path& page : {logs / "ondari_report.html", dir / "out.html"}) {
        fs::create_symlink(dir / "victim", page);
        const std::vector<std::string> args = page.parent_path() == logs
                                                  ? std::vector<std::string>{"--no-open"}
                                                  : std::vector<std::string>{"--output", page.string(), "--no-open"};
        ASSERT_EQ(start(args), 0) << err.str();
        // Writing through the link would have changed this file; the page must instead take the
        // link's place as a regular file.
        EXPECT_EQ(read_file(dir / "victim"), "keep") << page;
        EXPECT_FALSE(fs::is_symlink(page)) << page;
        EXPECT_NE(read_file(page).find("\"sessions\":{\"total\":1,"), std::string::npos) << page;
    }
    // Nothing is left beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(logs)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before comparing. The exact
    // list also rules out a leftover temporary file in the log folder.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"novari_53_emotion_recognition_sessions.csv", "ondari_report.html"}));
}
#endif

TEST_F(ReportProgram, UnknownArgumentsPrintTheUsage) {
    // Covers an unknown option, two folders, options lacking their value, an unknown period and
    // options given twice.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--what"}, {"a", "b"}, {"--output"}, {"--output", "x", "--output", "y"},
          {"--period"}, {"--period", "this-week"}, {"--xlsx"}, {"--xlsx", "a.xlsx", "--xlsx", "b.xlsx"},
          {"--spreadsheet", "--spreadsheet"}}) {
        EXPECT_EQ(start(args), 2) << args[0];
        // An exact comparison: the usage text and nothing else, whichever argument was wrong.
        EXPECT_EQ(err.str(), game::REPORT_USAGE);
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(ReportProgram, AnOutputFileThatCannotBeWrittenFails) {
    // The missing parent folders are not created for the user; the run fails with status 1 and the
    // opener is not called.
    EXPECT_EQ(start({"--output", (dir / "no" / "such" / "r.html").string()}), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ReportProgram, AWorkbookBesideThePage) {
    fs::create_directories(run.default_folders[0]);
    const fs::path book = dir / "기록.xlsx";
    const int status = start({"--no-open", "--xlsx", os::utf8_text(book)});
    // Whether a workbook can be written is a property of the build, so the test asks at run time
    // and checks the matching behaviour.
    if (!game::WorkbookWriter::available()) {
        // This build has no xlsx library: it says so, and the page is written anyway.
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.str().find("cannot write a workbook"), std::string::npos);
        return;
    }
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(read_file(book).substr(0, 2), "PK");  // a zip file, as every .xlsx is
    EXPECT_NE(out.str().find("엑셀 파일: "), std::string::npos);
    // No partly written file may stay beside the finished workbook.
    EXPECT_FALSE(fs::exists(dir / "기록.xlsx.part"));

    // The desktop menu's "엑셀로 저장": the workbook beside the page, and it is what opens.
    ASSERT_EQ(start({"--spreadsheet"}), 0) << err.str();
    EXPECT_TRUE(fs::exists(run.default_folders[0] / "ondari_report.html"));
    // The earlier run had --no-open, so the single entry comes from this one: the workbook is
    // opened and the page, though written, is not.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], run.default_folders[0] / "ondari_report.xlsx");
    EXPECT_EQ(read_file(opened[0]).substr(0, 2), "PK");

    EXPECT_EQ(start({"--no-open", "--xlsx", (dir / "no" / "such" / "r.xlsx").string()}), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
    // The failed run must not have created the missing parent folder either.
    EXPECT_FALSE(fs::exists(dir / "no"));
}

#ifndef _WIN32
TEST_F(ReportProgram, AWorkbookFollowsThePageToAPrivatePlace) {
    // No log folder to write in: the page and the workbook are new private files of the temporary folder.
    const char* old_temp = std::getenv("TMPDIR");
    const std::optional<std::string> saved_temp = old_temp ? std::optional<std::string>(old_temp) : std::nullopt;
    const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> saved_runtime =
        old_runtime ? std::optional<std::string>(old_runtime) : std::nullopt;
    // With no runtime folder set, the temporary folder is the place left to fall back to, and here
    // it is the test's own.
    test_env::set_env("TMPDIR", dir.c_str());
    test_env::unset_env("XDG_RUNTIME_DIR");
    const int status = start({"--spreadsheet"});
    // Both variables are put back before the first ASSERT, which could leave the test early.
    // XDG_RUNTIME_DIR was removed above, so it needs setting only if it had a value.
    saved_temp ? test_env::set_env("TMPDIR", saved_temp->c_str()) : test_env::unset_env("TMPDIR");
    if (saved_runtime) test_env::set_env("XDG_RUNTIME_DIR", saved_runtime->c_str());
    ASSERT_EQ(status, 0) << err.str();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].parent_path(), dir);
    EXPECT_EQ(opened[0].filename().string().rfind("ondari_report_", 0), 0u) << opened[0];
    EXPECT_EQ(opened[0].extension(), ".xlsx");
    EXPECT_EQ(fs::status(opened[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file(opened[0]).substr(0, 2), "PK");
}
#endif

TEST_F(ReportProgram, ABrowserThatCannotBeStartedIsSaidAndTheReportStays) {
    // Replaces the fixture's opener with one that fails. The status stays 0 because the report
    // itself was written; the failure is only told on stderr.
    run.opener = [](const fs::path&) { return false; };
    fs::create_directories(run.default_folders[0]);
    EXPECT_EQ(start({}), 0);
    EXPECT_NE(err.str().find("could not open a browser"), std::string::npos);
    EXPECT_TRUE(fs::exists(run.default_folders[0] / "ondari_report.html"));
}

#ifndef _WIN32
// The real opener hands the path to xdg-open as one argument: spaces, quotes
// and shell syntax in it stay characters. A stand-in xdg-open on PATH writes
// down what it got.
TEST(OpenInBrowser, PassesThePathAsOneArgumentWithoutAShell) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/ondari_opener_XXXXXX";
    const fs::path bin = mkdtemp(templ);
    const fs::path record = bin / "got";
    const fs::path marker = bin / "pwned";
    // Writes the number of arguments, a bar and the first argument. The script names its shell by
    // full path, because PATH will hold nothing but this folder.
    write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    // The name mixes a space, both kinds of quote, a semicolon and a command substitution. If a
    // shell ever interpreted it, a touch could create the marker file. The page itself is never
    // created; only its path matters here.
    const fs::path file = bin / ("a b'\"; touch " + marker.string() + " $(touch " + marker.string() + ").html");
    const bool opened = game::open_in_browser(file);
    setenv("PATH", old_path.c_str(), 1);
    EXPECT_TRUE(opened);
    // "1|" shows that the spaces did not split the path. The record is read right after the call,
    // so the script must have finished by the time the opener returns.
    EXPECT_EQ(read_file(record), "1|" + file.string());
    EXPECT_FALSE(fs::exists(marker));

    // A folder that does not exist leaves no xdg-open to find, and the opener must report false.
    // The check is an EXPECT, so PATH is restored even when it fails.
    setenv("PATH", (bin / "nothing").c_str(), 1);
    EXPECT_FALSE(game::open_in_browser(file)) << "no xdg-open at all";
    setenv("PATH", old_path.c_str(), 1);
    fs::remove_all(bin);
}

#endif

}  // namespace
