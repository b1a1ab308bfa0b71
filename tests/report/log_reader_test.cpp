/*
 * Feeds log text to read_logs and checks which rows are kept, which are skipped and how many skips
 * are counted. The two helpers it builds on come first, the CSV splitter and the check of
 * timestamps. A table of broken lines then shows that one bad row costs neither its neighbours nor
 * the rest of the log. The last tests cover whole-file oddities that must not count as faults,
 * such as blank lines or a missing header, and a torn last line that must.
 */
#include "report/log_reader.h"

#include <gtest/gtest.h>

#include "fixture_logs.h"

namespace {

using report::read_logs;
using report::split_csv_line;

TEST(SplitCsvLine, QuotedFieldsHoldCommasAndDoubledQuotes) {
    using Fields = std::vector<std::string>;
    EXPECT_EQ(split_csv_line("a,b,,c"), (Fields{"a", "b", "", "c"}));
    // The comma at the end opens one more field, which is empty; a doubled quote inside quotes
    // stands for a single one.
    EXPECT_EQ(split_csv_line("\"a,b\",\"say \"\"hi\"\"\","), (Fields{"a,b", "say \"hi\"", ""}));
    // An empty line is one empty field, not zero fields and not an error.
    EXPECT_EQ(split_csv_line(""), (Fields{""}));
    // Broken quoting gives nullopt for the whole line: a quote left open, text after the closing
    // quote, or a quote in the middle of a bare field.
    EXPECT_EQ(split_csv_line("\"open"), std::nullopt);
    EXPECT_EQ(split_csv_line("\"a\"b"), std::nullopt);
    EXPECT_EQ(split_csv_line("a\"b"), std::nullopt);
}

TEST(LocalTimeText, OnlyRealMomentsPass) {
    // 2000 is a leap year because it divides by 400, while 1900 below is not, although it divides
    // by 4.
    for (const char* good : {"2025-03-14T10:02:05", "2024-02-29T23:59:59", "2000-02-29T00:00:00"}) {
        EXPECT_TRUE(report::is_local_time_text(good)) << good;
    }
    // Besides impossible dates and hour 24, the shape itself must match: a T in the middle,
    // seconds present, digits only and nothing after them, not even a zone letter.
    for (const char* bad : {"2025-02-29T10:00:00", "1900-02-29T10:00:00", "2025-13-01T10:00:00", "2025-04-31T10:00:00",
                            "2025-03-14T24:00:00", "2025-03-14 10:02:05", "2025-03-14T10:02", "2025-03-14T10:02:05Z",
                            "2025-0a-14T10:02:05", ""}) {
        EXPECT_FALSE(report::is_local_time_text(bad)) << bad;
    }
}

TEST(ReadLogs, KeepsEveryWellFormedRow) {
    const report::LogData data = read_logs(fixture::SESSIONS, fixture::ANSWERS, fixture::VOCABULARY);
    EXPECT_EQ(data.rows_skipped, 0);
    ASSERT_EQ(data.sessions.size(), 3u);
    // Sessions stay in file order here, with 03-14 first; sorting by date is left to the summary.
    EXPECT_EQ(data.sessions[0].status, "completed");
    EXPECT_EQ(data.sessions[0].duration_seconds, 1062);
    EXPECT_EQ(data.sessions[0].correct, 4);
    EXPECT_EQ(data.sessions[0].wrong, 2);
    // All nine rows are kept, including the one whose session has no row. The reader does not
    // match the two logs against each other.
    ASSERT_EQ(data.answers.size(), 9u);
    const report::AnswerRow& second = data.answers[1];
    EXPECT_EQ(second.started_at, "2025-03-13T09:00:00");
    EXPECT_EQ(second.level, 1);
    EXPECT_EQ(second.question, 2);
    EXPECT_EQ(second.mood, 2u);                                   // angry
    // Options keep the order in which the row lists them, as positions in the vocabulary.
    EXPECT_EQ(second.options, (std::vector<std::size_t>{2, 1, 4}));  // angry;sad;worried
    EXPECT_EQ(second.chosen, 1u);
    EXPECT_FALSE(second.correct);
    // Seconds are held as whole tenths, 4.5 as 45, which keeps the medians in integer arithmetic.
    EXPECT_EQ(second.tenths, 45);
}

// Each line is put between two good rows; it must be skipped and counted
// while both good rows are kept.
struct BadLine {
    const char* why;
    // Also decides which good row surrounds the line and which of the two logs is left empty.
    bool answers;  // a line of the answer log, else of the session log
    std::string line;
};

class SkipsBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(SkipsBadLine, AndKeepsTheRest) {
    const BadLine& bad = GetParam();
    const std::string session = "novari_53_emotion_recognition,stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1";
    const std::string answer =
        "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0";
    const std::string good = bad.answers ? answer : session;
    // The good row after the bad one shows that reading goes on. For the open quote it also shows
    // that a quoted field ends with its line and does not swallow the next row. Both good rows are
    // identical, so repeated rows must be kept.
    const std::string text = fixture::crlf({good, bad.line, good});
    // The empty text for the other log adds no rows and no skips, so the count belongs to the bad
    // line alone.
    const report::LogData data =
        bad.answers ? read_logs("", text, fixture::VOCABULARY) : read_logs(text, "", fixture::VOCABULARY);
    EXPECT_EQ(data.rows_skipped, 1) << bad.why;
    EXPECT_EQ(bad.answers ? data.answers.size() : data.sessions.size(), 2u) << bad.why;
}

// Adjacent string literals are joined by the compiler, so G in front of a literal supplies the
// first field and its comma.
#define G "novari_53_emotion_recognition,"
// A session row has 12 fields and an answer row 11, so a row or header placed in the wrong log
// fails on its length. Several answer rows are well formed field by field but contradict
// themselves: the correct flag is 1 although happy was chosen for sad, or the chosen or shown mood
// is not among the options. The huge count has eleven digits, too many for a 32-bit integer, and
// must be refused, not cut down.
INSTANTIATE_TEST_SUITE_P(
    ReadLogs, SkipsBadLine,
    ::testing::Values(
        BadLine{"foreign header", false, "name,date,score"},
        BadLine{"too few fields", false, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0"},
        BadLine{"too many fields", false, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1,9"},
        BadLine{"another game", false, "novari_7,stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"unknown status", false, G "paused,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"not a date", false, G "stopped,2025-02-30T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"word for a count", false, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,one,1,0,0,1"},
        BadLine{"negative count", false, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,-1,1,0,0,1"},
        BadLine{"huge count", false, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,99999999999,1,0,0,1"},
        BadLine{"open quote", false, G "\"stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"answer header of the other file", false, std::string(fixture::ANSWER_HEADER)},
        BadLine{"session row in the answer log", true,
                G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"unknown mood", true, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,bored,sad;happy,sad,0,2.0"},
        BadLine{"right although another mood was chosen", true,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,happy,1,2.0"},
        BadLine{"chosen mood not offered", true,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,angry,0,2.0"},
        BadLine{"shown mood not offered", true,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,angry;happy;calm,angry,0,2.0"},
        BadLine{"an option twice", true,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;sad;calm,sad,1,2.0"},
        BadLine{"empty option", true, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;;calm,sad,1,2.0"},
        BadLine{"two decimals", true, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy,sad,1,2.05"},
        BadLine{"negative seconds", true, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy,sad,1,-2.0"},
        BadLine{"level 0", true, G "2025-03-13T09:00:00,2025-03-13T09:00:05,0,1,woman,sad,sad;happy,sad,1,2.0"},
        BadLine{"no person", true, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,,sad,sad;happy,sad,1,2.0"},
        BadLine{"correct neither 0 nor 1", true,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy,sad,yes,2.0"}));
#undef G

TEST(ReadLogs, ATornLastLineIsSkippedAndCounted) {
    std::string text = fixture::SESSIONS;
    // The fixture ends with CR LF, so this starts a line of its own. It has four fields and no
    // line end, like a write that was interrupted, and still has to be counted.
    text += "novari_53_emotion_recognition,stopped,2025-03-16T09:00:00,2025-03";
    const report::LogData data = read_logs(text, "", fixture::VOCABULARY);
    EXPECT_EQ(data.sessions.size(), 3u);
    EXPECT_EQ(data.rows_skipped, 1);
}

TEST(ReadLogs, BlankLinesAByteOrderMarkAndBareLineFeedsAreNoFault) {
    // A byte order mark that was not removed would stick to the first header name, and the header
    // would then be counted as a bad row.
    std::string text = "\xEF\xBB\xBF" + fixture::SESSIONS + "\r\n\n";
    // Erases the CR of each pair and keeps the LF. Every pass removes one pair, so the loop ends
    // once no CR LF is left.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    const report::LogData data = read_logs(text, "", fixture::VOCABULARY);
    EXPECT_EQ(data.sessions.size(), 3u);
    EXPECT_EQ(data.rows_skipped, 0);
}

TEST(ReadLogs, RowsWithoutHeaderAndARepeatedHeaderAreRead) {
    // An empty file that existed before the first row gets no header; a
    // header in the middle comes from two files joined by hand.
    const std::string text = fixture::crlf({
        "novari_53_emotion_recognition,stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1",
        fixture::SESSION_HEADER,
        "novari_53_emotion_recognition,completed,2025-03-14T10:02:05,2025-03-14T10:19:47,-2,ko,0,4,2,0,0,4",
    });
    // The first line is data, so it must not be dropped as a header. The header in the middle is
    // recognised by its content and adds nothing to the skipped count.
    const report::LogData data = read_logs(text, "", fixture::VOCABULARY);
    EXPECT_EQ(data.rows_skipped, 0);
    ASSERT_EQ(data.sessions.size(), 2u);
    // Taken from its own column, since the two timestamps of that row are 1062 seconds apart. A
    // negative duration is accepted, whereas a negative answer count makes a row bad.
    EXPECT_EQ(data.sessions[1].duration_seconds, -2);  // the clock was set back during the session
}

}  // namespace
