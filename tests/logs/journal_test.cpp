// The journals that keep a copy's open session and its waiting rows: their
// text (a torn one never reads as whole), the lock that tells a running copy
// from one that has ended, and the taking over of what ended copies left.
#include "logs/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "logs/append_log.h"
#include "logs/shared_session_logger.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using logs::JournalRow;
using Kind = logs::JournalRow::Kind;
using test_env::names_in;

const std::string LOG = "g_sessions.csv";
const std::string ROW_A = "g,stopped,2025-01-01T00:00:00,2025-01-01T00:00:09,9,ko,0,2,1,0,0,2\r\n";
const std::string ROW_B = "g,completed,2025-01-01T01:00:00,2025-01-01T01:20:00,1200,ko,0,90,10,0,0,90\r\n";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

class JournalTest : public testing::Test {
protected:
    void SetUp() override { dir = test_env::make_temp_dir("ondari_journal_"); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Takes over what ended copies left; what it said.
    std::vector<logs::LeftJournal> take(std::vector<std::string>& said, std::string_view own = "mine") {
        return logs::take_left_journals(dir, LOG, own, [&said](std::string text) { said.push_back(text); });
    }

    fs::path dir;
};

TEST(JournalText, RoundTripsAndNoTornOrForeignTextReadsAsAJournal) {
    // The open row with its session's id; journals from before ids read as well.
    const std::vector<JournalRow> rows = {
        {Kind::waiting, ROW_B}, {Kind::appending, ROW_B}, {Kind::open, ROW_A, "0123456789abcdef0123456789abcdef"}};
    const std::string text = logs::journal_text(rows);
    EXPECT_NE(text.find("open " + std::to_string(ROW_A.size()) + " 0123456789abcdef0123456789abcdef\r\n"),
              std::string::npos);
    EXPECT_EQ(logs::parse_journal(text), rows);
    EXPECT_EQ(logs::parse_journal("ondari journal 1\r\nopen " + std::to_string(ROW_A.size()) + "\r\n" + ROW_A +
                                     "end 1\r\n"),
              (std::vector<JournalRow>{{Kind::open, ROW_A}}));
    EXPECT_EQ(logs::parse_journal(logs::journal_text({})), std::vector<JournalRow>{});

    // A journal cut at any byte (what a file system that lost the end of a
    // write would show) is no journal: it is never half copied into the log.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        EXPECT_FALSE(logs::parse_journal(text.substr(0, cut))) << "cut at " << cut;
    }
    const std::string damaged[] = {
        text + "x",                                                  // bytes after the end
        "ondari journal 2\r\nend 0\r\n",                              // another version
        "ondari journal 1\r\nrow 5\r\nabcde" + std::string("end 1\r\n"),  // a row without its line end
        "ondari journal 1\r\nrow 99999\r\nabc\r\nend 1\r\n",          // a length past the end
        "ondari journal 1\r\nend 1\r\n",                              // a count that disagrees
        "ondari journal 1\r\nrow 5 XY\r\nabc\r\nend 1\r\n",           // an id that is no id
        std::string(64, '\0'),                                        // zeros, as after some power cuts
    };
    for (const std::string& bad : damaged) EXPECT_FALSE(logs::parse_journal(bad)) << bad;
}

TEST_F(JournalTest, ALockIsHeldExactlyWhileTheJournalExists) {
    logs::OwnJournal journal(LOG);
    EXPECT_FALSE(journal.write(dir, {{Kind::open, ROW_A}}));
    const std::string stem = "." + LOG + "." + journal.copy_id();
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{stem + ".journal", stem + ".lock"}));
    EXPECT_EQ(logs::parse_journal(read_file(dir / (stem + ".journal"))), (std::vector<JournalRow>{{Kind::open, ROW_A}}));
    // While it is held, nobody else gets the lock.
    EXPECT_FALSE(logs::OwnerLock::take(dir / (stem + ".lock")));

    EXPECT_FALSE(journal.write(dir, {}));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{}) << "journal and lock go together";
}

TEST_F(JournalTest, ARunningCopysJournalIsLeftAloneAndAnEndedCopysIsTakenOver) {
    logs::OwnJournal running(LOG);
    ASSERT_FALSE(running.write(dir, {{Kind::open, ROW_A}}));
    {
        // A copy that ended: its lock let go, its journal left behind (as a
        // killed process leaves them).
        logs::OwnJournal ended(LOG);
        ASSERT_FALSE(ended.write(dir, {{Kind::waiting, ROW_B}, {Kind::open, ROW_A}}));
        const fs::path kept = dir / "kept";
        fs::copy_file(*ended.path(), kept);
        ASSERT_FALSE(ended.write(dir, {}));
        fs::rename(kept, dir / ("." + LOG + "." + ended.copy_id() + ".journal"));
    }
    std::vector<std::string> said;
    std::vector<logs::LeftJournal> left = take(said);
    EXPECT_EQ(said, std::vector<std::string>{});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rows, (std::vector<JournalRow>{{Kind::waiting, ROW_B}, {Kind::waiting, ROW_A}})) << "the open row is final now";
    // Held while it is being taken over: a second copy starting now gets nothing.
    EXPECT_TRUE(take(said, "other").empty());
    left[0].discard();
    EXPECT_EQ(names_in(dir).size(), 2u) << "only the running copy's journal and lock are left";
    EXPECT_TRUE(take(said).empty());
    // The running copy's own journal is never its own to take over.
    EXPECT_TRUE(take(said, running.copy_id()).empty());
}

TEST_F(JournalTest, ADamagedJournalIsKeptAsideSaidOnceAndNeverTakenAgain) {
    const fs::path journal = dir / ("." + LOG + ".0123456789abcdef.journal");
    write_file(journal, "ondari journal 1\r\nrow 80\r\ng,stop");
    std::vector<std::string> said;
    EXPECT_TRUE(take(said).empty());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("cannot be read"), std::string::npos) << said[0];
    const fs::path aside = dir / ("." + LOG + ".0123456789abcdef.journal.damaged");
    EXPECT_EQ(read_file(aside), "ondari journal 1\r\nrow 80\r\ng,stop") << "kept, byte for byte";
    EXPECT_FALSE(fs::exists(journal));

    said.clear();
    EXPECT_TRUE(take(said).empty());
    EXPECT_EQ(said, std::vector<std::string>{}) << "said once, not at every start";
    EXPECT_TRUE(fs::exists(aside));
}

TEST_F(JournalTest, WaitingRowsCountFinalRowsAndTheOpenRowsOfEndedCopies) {
    logs::OwnJournal running(LOG);
    ASSERT_FALSE(running.write(dir, {{Kind::waiting, ROW_B}, {Kind::open, ROW_A}}));
    EXPECT_EQ(logs::waiting_rows_in(dir, LOG), 1) << "a running session is not waiting";
    write_file(dir / ("." + LOG + ".fedcba9876543210.journal"), logs::journal_text({{Kind::open, ROW_A}}));
    EXPECT_EQ(logs::waiting_rows_in(dir, LOG), 2);
    EXPECT_EQ(logs::waiting_rows_in(dir, "other.csv"), 0);
}

// Through the session logger: a copy that ends with its session open leaves
// the row that the next copy writes, "stopped" at its last answer.
TEST_F(JournalTest, ASessionLeftOpenBecomesAStoppedRowEndedAtItsLastAnswer) {
    test_env::use_utc();
    auto at = [](int seconds) { return std::chrono::system_clock::time_point(std::chrono::seconds(1'735'689'600 + seconds)); };
    std::vector<std::chrono::system_clock::time_point> times = {at(0), at(4), at(9), at(15), at(60)};
    std::size_t next = 0;
    {
        logs::SessionLogger ended("g", dir, [&] { return times[next++]; });
        ended.start();
        for (int answer = 0; answer < 3; ++answer) {
            ended.increment(answer == 1 ? "wrong_actions" : "correct_actions");
            ended.set_metric("score", answer == 0 ? 1 : 2);
            ended.save_progress();
        }
    }  // gone without finish, as a killed copy
    EXPECT_FALSE(fs::exists(dir / LOG));
    logs::SessionLogger next_copy("g", dir, [&] { return times[next++]; });
    testing::internal::CaptureStderr();
    next_copy.take_over_left_rows();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string expected = std::string(logs::SESSION_LOG_HEADER) + "\r\n" +
                                 "g,stopped,2025-01-01T00:00:00,2025-01-01T00:00:15,15,ko,0,2,1,0,0,2\r\n";
    EXPECT_EQ(read_file(dir / LOG), expected);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{LOG}) << "the journal is gone once its row is in";
    next_copy.take_over_left_rows();
    EXPECT_EQ(read_file(dir / LOG), expected) << "taken over once";
}

// A copy that ended while it appended rows leaves them marked: the next copy
// appends each that is not in the log yet, and none twice, also when a copy
// that took them over ended before the first journal went.
TEST_F(JournalTest, RowsACopyWasAppendingWhenItEndedGoInOnce) {
    const std::string header = std::string(logs::SESSION_LOG_HEADER) + "\r\n";
    write_file(dir / LOG, header + ROW_B);
    write_file(dir / ("." + LOG + ".00000000000000aa.journal"),
               logs::journal_text({{Kind::appending, ROW_B}, {Kind::appending, ROW_A}}));
    write_file(dir / ("." + LOG + ".00000000000000bb.journal"), logs::journal_text({{Kind::waiting, ROW_A}}));
    logs::AppendLog log(LOG, std::string(logs::SESSION_LOG_HEADER), dir, "session log");
    log.take_over_left_rows();
    EXPECT_EQ(read_file(dir / LOG), header + ROW_B + ROW_A);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{LOG});
    EXPECT_EQ(log.waiting_rows(), 0);
}

}  // namespace
