// The session log on real file systems: a full disk, a short append, the
// folder removed while the game runs, the umask, a dangling link, file
// systems without hard links, and the user's data directory as fallback.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "fault_support.h"
#include "file_system_faults.h"
#include "logs/append_log.h"
#include "logs/shared_session_logger.h"
#include "os/user_data_dir.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using fault_test::check_log;
using fault_test::LogCheck;
using file_system_faults::Missing;
using file_system_faults::NoHardLinks;
using logs::SessionLogger;
using test_env::names_in;

const std::string HEADER = std::string(logs::SESSION_LOG_HEADER) + "\r\n";
const std::string ROW = "g,stopped,2023-11-14T22:13:20,2023-11-14T22:13:20,0,ko,0,1,0,0,0,1\r\n";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path make_temp_dir(const char* name) {
    std::string templ = (fs::temp_directory_path() / name).string() + "_XXXXXX";
    return mkdtemp(templ.data());
}

SessionLogger logger_in(logs::LogPlace place) {
    setenv("TZ", "UTC", 1);
    tzset();
    return SessionLogger("g", std::move(place),
                         [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)); });
}

// One session with one right answer; what it said on stderr.
std::string play_one(SessionLogger& log) {
    testing::internal::CaptureStderr();
    log.start();
    log.increment("correct_actions");
    log.set_metric("score", 1);
    log.finish("stopped");
    return testing::internal::GetCapturedStderr();
}

// A small tmpfs of its own for each test: a real file system that fills up.
// Skipped where this process may not mount; unmounted however the test ends.
class TmpfsTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root; the full-disk cases are not run";
        mount_point = make_temp_dir("ondari_tmpfs");
        // Room for the log, a journal and its replacement: a page each.
        if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
            const int error = errno;
            fs::remove(mount_point);
            mount_point.clear();
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(error) << "); the full-disk cases are not run";
        }
    }
    void TearDown() override {
        if (mount_point.empty()) return;
        ::umount2(mount_point.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::remove(mount_point, ignored);
    }
    void resize(const char* size) {
        const std::string options = std::string("size=") + size;
        ASSERT_EQ(::mount("tmpfs", mount_point.c_str(), "tmpfs", MS_REMOUNT, options.c_str()), 0) << std::strerror(errno);
    }
    // Fills what space is left with one file.
    void fill_up() {
        std::ofstream filler(mount_point / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }

    fs::path mount_point;
};

// On a full disk neither the log nor a journal can be written: the row waits
// in memory and goes in with the next row once there is room; a copy that
// ends before then says it is lost. Nothing half written is left behind.
TEST_F(TmpfsTest, FullDiskLeavesNoFileAndTheRowGoesInOnceThereIsRoom) {
    fill_up();
    {
        auto ended = logger_in(mount_point);
        const std::string said = play_one(ended);
        EXPECT_NE(said.find("waits in memory"), std::string::npos) << said;
        EXPECT_EQ(names_in(mount_point), std::vector<std::string>{"filler"})
            << "no log, no half header, no journal, no scratch file";
        testing::internal::CaptureStderr();
    }
    const std::string at_end = testing::internal::GetCapturedStderr();
    EXPECT_NE(at_end.find("g_sessions.csv is lost"), std::string::npos) << at_end;

    auto log = logger_in(mount_point);
    EXPECT_NE(play_one(log), "");
    fs::remove(mount_point / "filler");
    EXPECT_EQ(play_one(log), "");
    EXPECT_EQ(read_file(mount_point / "g_sessions.csv"), HEADER + ROW + ROW) << "the row that waited, then the new one";
    EXPECT_EQ(log.waiting_rows(), 0);
}

TEST_F(TmpfsTest, ShortAppendIsTakenBackAndTheNextRowLandsWhole) {
    auto log = logger_in(mount_point);
    int landed = 0;
    std::string said;
    for (int i = 0; i < 400 && said.empty(); ++i) {
        said = play_one(log);
        if (said.empty()) landed += 1;
    }
    ASSERT_NE(said.find("waits"), std::string::npos) << "the disk never filled: " << said;
    const fs::path file = mount_point / "g_sessions.csv";
    ASSERT_GT(landed, 10);
    EXPECT_EQ(read_file(file), HEADER + [&] {
        std::string rows;
        for (int i = 0; i < landed; ++i) rows += ROW;
        return rows;
    }()) << "the file ends where the last whole row ended";

    resize("64k");
    EXPECT_EQ(play_one(log), "");
    EXPECT_EQ(log.waiting_rows(), 0);
    const LogCheck after = check_log(read_file(file));
    EXPECT_TRUE(after.header_first);
    EXPECT_EQ(after.header_count, 1);
    EXPECT_EQ(after.bad_lines, 0) << after.first_bad;
    EXPECT_EQ(after.rows.size(), static_cast<std::size_t>(landed + 2)) << "the row that waited, then the new one";
}

// Without a mount: ordinary directories.
class LogFileTest : public testing::Test {
protected:
    void SetUp() override { root = make_temp_dir("ondari_log_file"); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

TEST_F(LogFileTest, ATornLineCostsOnlyItself) {
    // A copy of the game that died in the middle of its row left this.
    const std::string before = HEADER + ROW + "g,stopped,2023-11-14T2";
    std::ofstream(root / "g_sessions.csv", std::ios::binary) << before;
    auto log = logger_in(root);
    EXPECT_EQ(play_one(log), "");
    EXPECT_EQ(read_file(root / "g_sessions.csv"), before + "\r\n" + ROW);
}

TEST_F(LogFileTest, FolderRemovedWhileTheGameRunsIsMadeAgain) {
    auto log = logger_in(root / "logs");
    testing::internal::CaptureStderr();
    log.start();
    fs::remove_all(root / "logs");
    log.finish("stopped");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read_file(root / "logs" / "g_sessions.csv"), HEADER + "g,stopped,2023-11-14T22:13:20,2023-11-14T22:13:20,0,ko,0,0,0,0,0,0\r\n");
}

TEST_F(LogFileTest, ANewFileTakesItsModeFromTheUmaskOnEveryWayOfMakingIt) {
    struct Way {
        const char* name;
        std::optional<Missing> missing;
    };
    const Way ways[] = {{"hard link", std::nullopt},
                        {"rename without replacing", Missing::hard_links},
                        {"made in place", Missing::hard_links_and_noreplace_rename}};
    const std::pair<mode_t, mode_t> masks[] = {{002, 0664}, {077, 0600}, {022, 0644}};
    for (const Way& way : ways) {
        for (const auto& [mask, mode] : masks) {
            SCOPED_TRACE(std::string(way.name) + ", umask 0" + std::to_string(mask));
            const fs::path dir = root / (std::string(way.name) + std::to_string(mask));
            std::optional<NoHardLinks> faults;
            if (way.missing) faults.emplace(*way.missing);
            const mode_t old_mask = ::umask(mask);
            auto log = logger_in(dir);
            const std::string said = play_one(log);
            ::umask(old_mask);
            EXPECT_EQ(said, "");
            struct stat info {};
            ASSERT_EQ(::stat((dir / "g_sessions.csv").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, mode);
            EXPECT_EQ(read_file(dir / "g_sessions.csv"), HEADER + ROW);
        }
    }
}

TEST_F(LogFileTest, ADanglingLinkGetsItsTargetMade) {
    fs::create_directories(root / "logs");
    fs::create_directories(root / "kept");
    fs::create_symlink("../kept/sessions.csv", root / "logs" / "g_sessions.csv");
    auto log = logger_in(root / "logs");
    EXPECT_EQ(play_one(log), "");
    EXPECT_EQ(play_one(log), "");
    EXPECT_TRUE(fs::is_symlink(root / "logs" / "g_sessions.csv"));
    EXPECT_EQ(read_file(root / "kept" / "sessions.csv"), HEADER + ROW + ROW);
}

// Copies of the game (forked processes) that each finish `sessions`
// sessions into dir at once. True when all ended cleanly.
bool race_writers(const fs::path& dir, int writers, int sessions) {
    return fault_test::run_at_once(writers, [&](int) {
        auto log = logger_in(dir);
        for (int s = 0; s < sessions; ++s) {
            log.start();
            log.finish("stopped");
        }
    });
}

TEST_F(LogFileTest, WithoutHardLinksRacingCopiesStillPutTheHeaderFirstAndOnce) {
    const NoHardLinks faults(Missing::hard_links);
    const int refused_before = file_system_faults::refused_links();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path dir = root / std::to_string(round);
        ASSERT_TRUE(race_writers(dir, 4, 3));
        const LogCheck log = check_log(read_file(dir / "g_sessions.csv"));
        ASSERT_TRUE(log.header_first);
        ASSERT_EQ(log.header_count, 1);
        ASSERT_EQ(log.bad_lines, 0) << log.first_bad;
        ASSERT_EQ(log.rows.size(), 12u);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"g_sessions.csv"}) << "no scratch file left behind";
    }
    // Children refuse their own links; this process made none itself.
    EXPECT_EQ(file_system_faults::refused_links(), refused_before);
    auto log = logger_in(root / "single");
    EXPECT_EQ(play_one(log), "");
    EXPECT_GT(file_system_faults::refused_links(), refused_before) << "the fault did not take effect";
}

// The first folder cannot take the log: the user's own data folder does,
// said once on stderr when staff chose the first folder.
TEST_F(LogFileTest, UnwritableFolderFallsBackToTheUsersDataFolder) {
    struct Case {
        const char* name;
        std::function<fs::path()> primary;
        std::string reason = {};  // in the line said for a chosen folder
    };
    const Case cases[] = {
        {"a link that leads nowhere",
         [&] {
             fs::create_directory_symlink(root / "gone", root / "dangling");
             return root / "dangling";
         },
         (root / "dangling").string() + " is a link to " + (root / "gone").string() + ", which does not exist"},
        {"cannot be created",
         [&] {
             std::ofstream(root / "a_file") << "x";
             return root / "a_file" / "session_logs";
         }},
        {"no permission",
         [&] {
             fs::create_directories(root / "ro" / "session_logs");
             fs::permissions(root / "ro" / "session_logs", fs::perms::owner_read | fs::perms::owner_exec);
             return root / "ro" / "session_logs";
         }},
        {"read-only disk",
         [&] {
             fs::create_directories(root / "rofs");
             if (::mount("tmpfs", (root / "rofs").c_str(), "tmpfs", MS_RDONLY, "size=4k") != 0) return fs::path();
             return root / "rofs" / "session_logs";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path primary = c.primary();
        // Root writes through permissions, and only root may mount here.
        if (primary.empty() || (geteuid() == 0 && fs::is_directory(primary))) continue;
        // The usual place beside the program falls back silently; a folder
        // staff chose is named once.
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(chosen ? "chosen folder" : "usual place");
            const fs::path fallback = root / c.name / (chosen ? "chosen" : "usual") / "session_logs";
            auto log = logger_in(logs::LogPlace(primary, fallback, chosen));
            const std::string first = play_one(log);
            if (chosen) {
                EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;
                EXPECT_NE(first.find(fallback.string()), std::string::npos) << first;
                EXPECT_NE(first.find(c.reason), std::string::npos) << first;
            } else {
                EXPECT_EQ(first, "");
            }
            EXPECT_EQ(play_one(log), "") << "said once";
            EXPECT_EQ(read_file(fallback / "g_sessions.csv"), HEADER + ROW + ROW);
            EXPECT_EQ(log.current_log_path(), fallback / "g_sessions.csv");
            EXPECT_FALSE(fs::exists(primary / "g_sessions.csv"));
        }
    }
    ::umount2((root / "rofs").c_str(), MNT_DETACH);
}

// A folder several users share (group-writable, setgid): whatever this
// user's umask, every file made there is the group's to read and write, so
// that the other users can append, lock and take over. A folder of one user,
// or everyone's (as /tmp), keeps what the umask gives.
TEST_F(LogFileTest, FilesInASharedFolderAreTheGroupsWhateverTheUmask) {
    struct Case {
        const char* name;
        mode_t folder_mode;
        mode_t file_mode;
    };
    const Case cases[] = {{"shared", 02770, 0660}, {"own", 0700, 0600}, {"everyone's", 01777, 0600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / c.name;
        fs::create_directories(dir);
        ASSERT_EQ(::chmod(dir.c_str(), c.folder_mode), 0);
        const mode_t old_mask = ::umask(077);
        auto log = logger_in(logs::LogPlace(dir / "logs"));
        testing::internal::CaptureStderr();
        log.start();
        log.increment("correct_actions");
        log.save_progress();  // the journal and its lock, while the session is open
        const auto mode_of = [](const fs::path& at) {
            struct stat info {};
            return ::stat(at.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
        };
        std::vector<std::string> open_files;
        for (const auto& entry : fs::directory_iterator(dir / "logs")) {
            open_files.push_back(entry.path().filename().string());
            EXPECT_EQ(mode_of(entry.path()), c.file_mode) << entry.path().filename();
        }
        log.finish("stopped");
        ::umask(old_mask);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(open_files.size(), 2u) << "a journal and its lock";
        EXPECT_EQ(mode_of(dir / "logs" / "g_sessions.csv"), c.file_mode);
        EXPECT_EQ(mode_of(dir / "logs"), c.file_mode == 0660 ? 0770 : 0700);
    }
}

// A lock file beside a side file that cannot be opened (another user's,
// made before the folder was shared; here a folder in its place) keeps the
// row waiting, never appended behind a rewrite's back; it goes in once the
// lock can be had.
TEST_F(LogFileTest, ALockThatCannotBeOpenedKeepsTheRowWaiting) {
    fs::create_directories(root / "g.lock");
    logs::AppendLog players("g_players.csv", "started_at,player", logs::LogPlace(root), "players file", "g.lock");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(players.append("2023-11-14T22:13:20,x\r\n"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("g.lock"), std::string::npos) << said;
    EXPECT_EQ(players.waiting_rows(), 1);
    EXPECT_FALSE(fs::exists(root / "g_players.csv"));
    fs::remove(root / "g.lock");
    players.retry();
    EXPECT_EQ(players.waiting_rows(), 0);
    EXPECT_EQ(read_file(root / "g_players.csv"), "started_at,player\r\n2023-11-14T22:13:20,x\r\n");
}

TEST(UserDataDirectory, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        std::optional<fs::path> expected;  // nothing: the password file's home
    };
    const Case cases[] = {
        {"/data/me", "/home/me", fs::path("/data/me/ondari")},
        {"relative/path", "/home/me", fs::path("/home/me/.local/share/ondari")},
        {"", "/home/me", fs::path("/home/me/.local/share/ondari")},
        {nullptr, "/home/me", fs::path("/home/me/.local/share/ondari")},
        {nullptr, nullptr, std::nullopt},
    };
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* saved_xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved_xdg_text = saved_xdg ? saved_xdg : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)"));
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        const std::optional<fs::path> got = os::user_data_directory();
        if (c.expected) {
            EXPECT_EQ(got, c.expected);
        } else {
            ASSERT_TRUE(got.has_value()) << "the password file names a home for every user here";
            EXPECT_EQ(got->filename(), "ondari");
            EXPECT_TRUE(got->is_absolute());
        }
    }
    setenv("HOME", saved_home.c_str(), 1);
    saved_xdg ? setenv("XDG_DATA_HOME", saved_xdg_text.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

}  // namespace
