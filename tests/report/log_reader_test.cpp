/*
 * Checks that the players', session and answer logs, given as text, end up in a report::Tally as
 * the right rows, people and number of skipped lines. Most cases hand whole texts to read_logs;
 * others feed a LogReader piece by piece, closing each file with end_of_file, and one calls
 * answer_row on a single split line. Each test builds its own tally, so nothing carries over from
 * one to the next. Kept rows and skipped lines are mostly checked together, because a row that
 * vanished without being counted would show in only one of the two figures.
 */
#include "report/log_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "fixture_logs.h"
#include "logs/answer_log_format.h"
#include "report/csv_reader.h"
#include "report/log_rows.h"
#include "report/summary_json.h"

namespace {

using report::LogKind;

// Takes the three texts in the order of read_logs' own fields. All are plain strings, so swapping
// two of them still compiles and shows up only as skipped lines. No residents' list is passed;
// tests that need one call read_logs themselves.
report::Tally read_all(const std::string& players, const std::string& sessions, const std::string& answers) {
    report::Tally tally(fixture::VOCABULARY, report::resolve_period(report::PeriodChoice::all, fixture::TODAY));
    report::read_logs({players, sessions, answers}, tally);
    return tally;
}

// The whole fixture goes in at once and nothing may be skipped, although its answer rows come in
// two forms under one old header and one name holds a comma.
TEST(ReadLogs, KeepsEveryWellFormedRowOfTheThreeFiles) {
    const report::Tally tally = read_all(fixture::PLAYERS, fixture::SESSIONS, fixture::ANSWERS);
    EXPECT_EQ(tally.rows_skipped(), 0);
    const std::vector<report::StoredSession> sessions = tally.sessions();
    ASSERT_EQ(sessions.size(), 4u);
    // The session log lists S2 before S1, but sessions() sorts by start: S1 of 10 February is at
    // index 0, so index 1 is S2 with its 400 seconds, 6 right and 1 wrong.
    const report::SessionRow& first = sessions[1].row;  // in order of their start
    EXPECT_EQ(report::local_time_text(first.started_at), "2025-03-03T10:00:00");
    EXPECT_FALSE(first.completed);
    EXPECT_EQ(first.duration_seconds, 400);
    EXPECT_EQ(first.correct, 6);
    EXPECT_EQ(first.wrong, 1);
    // The answer rows are 6 for S1, 7 for S2, 2 for S3 and 1 each for S4 and S5. S5 counts here
    // although it has no session row.
    EXPECT_EQ(tally.everyone().rows, 17);

    // Names as the files spell them (a comma inside quotes included), the
    // guests first; 이영희's row lost to another for the same second.
    EXPECT_EQ(tally.names(), (std::vector<std::string>{"", "김순자", "박영자, 2층", "이영희"}));
    // A stored session holds its person as an index into names(), not as a name, so the expected
    // names below also prove that the index points at the right entry.
    const auto person_of = [&](std::size_t i) { return tally.names()[static_cast<std::size_t>(sessions[i].person)]; };
    EXPECT_EQ(person_of(0), "김순자");
    EXPECT_EQ(person_of(1), "김순자");
    EXPECT_EQ(person_of(2), "박영자, 2층");
    EXPECT_EQ(person_of(3), "");
    // people() runs parallel to names(), so index 3 is 이영희. She stays listed because the players'
    // file names her, yet no row is hers: the row for that second which came first in the file
    // took the session.
    EXPECT_EQ(tally.people()[3].rows, 0);
}

// Four answer rows cover the four ways to a person: no column with a matching start, a filled
// column, an empty column, and no column with a start the players' file doesn't know.
TEST(ReadLogs, AnswerRowsFindTheirPersonByColumnOrByThePlayersFile) {
    // Old rows have no player column: the players' file names their person.
    // A new row's own column wins, and its empty column is a guest's.
    const std::string players = fixture::crlf({fixture::PLAYERS_HEADER, "2025-03-01T09:00:00,김순자",
                                               "2025-03-02T09:00:00,이영희"});
    const std::string answers = fixture::crlf({
        fixture::ANSWER_HEADER,
        "novari_53_emotion_recognition,2025-03-01T09:00:00,2025-03-01T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0",
        "novari_53_emotion_recognition,2025-03-02T09:00:00,2025-03-02T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,박정숙",
        "novari_53_emotion_recognition,2025-03-03T09:00:00,2025-03-03T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,",
        "novari_53_emotion_recognition,2025-03-03T09:00:00,2025-03-03T09:00:09,1,2,woman,sad,sad;happy;calm,sad,1,2.0",
    });
    // The session log is left empty, so people and answer rows must come out right without any
    // session row.
    const report::Tally tally = read_all(players, "", answers);
    EXPECT_EQ(tally.rows_skipped(), 0);
    // Names come in the order they are met, the players' file before the answers, so 박정숙, known
    // only from an answer row, is last. This is an ASSERT because the indices below rely on that
    // order.
    ASSERT_EQ(tally.names(), (std::vector<std::string>{"", "김순자", "이영희", "박정숙"}));
    EXPECT_EQ(tally.people()[0].rows, 2);  // the guest's two rows of 03-03
    EXPECT_EQ(tally.people()[1].rows, 1);
    // The players' file gives the start of 2 March to 이영희, but that row's own column says 박정숙, so
    // 이영희 is left with none.
    EXPECT_EQ(tally.people()[2].rows, 0);
    EXPECT_EQ(tally.people()[3].rows, 1);
}

#ifdef __linux__
// The most memory this process has held so far, in KiB.
long peak_kib() {
    // Reads the kernel's high-water mark, which doesn't fall when memory is freed, so a
    // short-lived buffer still shows up in a later reading. Returns -1 when the line isn't found.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The label is six characters long; stol skips the blanks after it and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}
#endif

// The long line is fed in pieces because a string of 5 GiB in the test itself would hide what the
// reader holds.
TEST(ReadLogs, ALineOfGigabytesIsSkippedAndCountedWithoutBeingHeld) {
    // 5 GiB without a line end, as a broken copy may leave, between two good
    // rows, and a last line of 3 MiB that never ends.
    const std::string good =
        "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0";
    report::Tally tally(fixture::VOCABULARY, report::resolve_period(report::PeriodChoice::all, fixture::TODAY));
    report::LogReader reader(tally);
    // 1 << 20 bytes is 1 MiB, so 5 * 1024 pieces make the 5 GiB and three pieces the 3 MiB of the
    // last line.
    const std::string chunk(1 << 20, 'x');
#ifdef __linux__
    // Taken after the chunk is made, so that the chunk's own memory isn't charged to the reader.
    const long before = peak_kib();
#endif
    reader.read(LogKind::answers, std::string(fixture::ANSWER_HEADER) + "\r\n" + good + "\r\n");
    for (int i = 0; i < 5 * 1024; ++i) reader.read(LogKind::answers, chunk);
    // The leading CR LF ends the giant line. Without it the good row would be part of that line
    // and be lost with it.
    reader.read(LogKind::answers, "\r\n" + good + "\r\n");
    for (int i = 0; i < 3; ++i) reader.read(LogKind::answers, chunk);
    // The last line has no line end, so this call is what tells the reader that nothing more will
    // follow.
    reader.end_of_file(LogKind::answers);
    EXPECT_EQ(tally.everyone().rows, 2);
    // One for the giant line and one for the unended last line; the header counts as neither a row
    // nor a skipped line.
    EXPECT_EQ(tally.rows_skipped(), 2);
#ifdef __linux__
    // The limit is 64 MiB. A reader that gathered the long line before judging it would pass this
    // many times over.
    EXPECT_LT(peak_kib() - before, 64 * 1024) << "KiB more at the peak";
#endif
}

// The players' row has 35 characters in its name and the answer row 31. Both must be cut to the
// same 30, or the list would show two people instead of one.
TEST(ReadLogs, ANameLongerThanTheGameAllowsIsCutToIt) {
    // Put in by hand: read as the game would have kept it, its first 30 characters.
    const std::string name30 = "가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노";
    const std::string players = fixture::crlf({fixture::PLAYERS_HEADER, "2025-03-01T09:00:00," + name30 + "도로모보소"});
    const std::string answers = fixture::crlf({
        fixture::ANSWER_HEADER,
        "novari_53_emotion_recognition,2025-03-02T09:00:00,2025-03-02T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0," +
            name30 + "x",
    });
    const report::Tally tally = read_all(players, "", answers);
    EXPECT_EQ(tally.rows_skipped(), 0);
    EXPECT_EQ(tally.names(), (std::vector<std::string>{"", name30}));
}

// Four computers on one folder start sessions in the same seconds for
// 사람191–사람194, eight rounds of two answers each; in each round a guest
// starts too, and a person since removed from the list. Each session is
// found by its id, whichever order the computers' rows were joined in.
struct SameSecondLogs {
    // same_second_logs() fills these by position, so their order matters. read_logs takes the
    // residents last, not first.
    std::string residents, players, sessions, answers;
};

// Builds the same rows either way; reversed only turns round the order of the lines below each
// header in the players', session and answer logs.
SameSecondLogs same_second_logs(bool reversed) {
    // Indices 0 to 3 are the residents, 4 is the guest with no id and 5 the removed person. The
    // loops below and the test's expectations count on these places.
    const char* ids[] = {"a0000191", "a0000192", "a0000193", "a0000194", "", "deadbeef"};
    std::vector<std::string> players, sessions, answers;
    for (int round = 0; round < 8; ++round) {
        // The round is the last digit of the day, 10 to 17 March, so there can be at most ten
        // rounds. All six people of a round share this start to the second.
        const std::string started = "2025-03-1" + std::to_string(round) + "T10:00:00";
        for (int p = 0; p < 6; ++p) {
            // Round and person make the id unique, such as 5e5532 for person 2 in round 3, as long
            // as both are single digits.
            const std::string session = "5e55" + std::to_string(round) + std::to_string(p);
            // Person p answers p % 3 of two right and ends 10 + p * 9 s after the start.
            const int right = p % 3 > 1 ? 2 : p % 3;
            // The ends fall at 10, 19, 28, 37, 46 and 55 seconds: two digits, below 60 and
            // different for each person. A session row carries no id or player, and the counts of
            // right answers repeat from person to person, so the end and the duration are what set
            // all six rows apart.
            const std::string ended = "2025-03-1" + std::to_string(round) + "T10:00:" + std::to_string(10 + p * 9);
            // The guest gets no row here, so the guest's session is known only from answer rows
            // with an empty player field and a filled session field.
            if (*ids[p] != '\0') players.push_back(started + "," + ids[p] + "," + session);
            sessions.push_back("novari_53_emotion_recognition,stopped," + started + "," + ended + "," +
                               std::to_string(10 + p * 9) + ",ko,0," + std::to_string(right) + "," +
                               std::to_string(2 - right) + ",0,0," + std::to_string(right));
            for (int q = 0; q < 2; ++q) {
                const bool ok = q < right;
                // The first answer falls on the start and the second on the session's end, so the
                // later one matches ended_at. The chosen mood and the correct flag change
                // together, since a row in which they disagree would be skipped.
                answers.push_back("novari_53_emotion_recognition," + started + "," + (q == 0 ? started : ended) +
                                  ",1," + std::to_string(q + 1) + ",woman,sad,sad;happy;calm," +
                                  (ok ? "sad,1" : "calm,0") + ",2.0," + ids[p] + "," + session);
            }
        }
    }
    // Takes the lines by value, so reversing them leaves the caller's vector alone, and puts the
    // header on afterwards so that it stays first.
    const auto join = [reversed](std::string_view header, std::vector<std::string> lines) {
        if (reversed) std::reverse(lines.begin(), lines.end());
        std::string text = std::string(header) + "\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    };
    std::string residents = "player,added_at,last_played,continue_level,id\r\n";
    for (int p = 0; p < 4; ++p) residents += "사람19" + std::to_string(p + 1) + ",2025-03-01T00:00:00,,0," + ids[p] + "\r\n";
    // The id remains while the name is empty. The report must then show 지운 분 and keep these
    // sessions apart from the guest's.
    residents += ",2025-03-01T00:00:00,,0,deadbeef\r\n";  // removed
    return {residents, join("started_at,player,session", players), join(fixture::SESSION_HEADER, sessions),
            join("game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player,session",
                 answers)};
}

TEST(ReadLogs, SessionsOfOneSecondGoToTheirPeopleByIdInAnyOrder) {
    // Indexed by the bool of the loop below: 0 for the rows as built, 1 for the reversed ones.
    std::string json[2];
    for (const bool reversed : {false, true}) {
        const SameSecondLogs logs = same_second_logs(reversed);
        report::Tally tally(fixture::VOCABULARY, report::resolve_period(report::PeriodChoice::all, fixture::TODAY));
        report::read_logs({logs.players, logs.sessions, logs.answers, logs.residents}, tally);
        EXPECT_EQ(tally.rows_skipped(), 0);
        const report::Summary summary = report::summarize(tally);
        // Four residents, the guests and the removed person. A session given to an unknown id
        // would add a seventh.
        ASSERT_EQ(summary.people.size(), 6u);
        for (int p = 0; p < 6; ++p) {
            const std::string name = p < 4 ? "사람19" + std::to_string(p + 1) : p == 5 ? "지운 분" : "";
            const report::PersonFigures& person = fixture::person(summary, name);
            // Must stay the same rule as in same_second_logs(): 0, 1, 2, 0, 1, 2 right answers for
            // persons 0 to 5.
            const int right = p % 3 > 1 ? 2 : p % 3;
            EXPECT_EQ(person.sessions, 8) << name;
            EXPECT_EQ(person.answers, 16) << name;
            EXPECT_EQ(person.correct, 8 * right) << name;
            EXPECT_EQ(person.answer_rows, 16) << name;
            // The lengths differ for each person, 80 seconds in all for person 0 and 440 for
            // person 5, so sessions swapped between two people show here even where their right
            // answers are equal.
            EXPECT_EQ(person.seconds_played, 8 * (10 + p * 9)) << name;
        }
        json[reversed] = report::summary_json(summary);
    }
    EXPECT_EQ(json[0], json[1]) << "the same report whatever the order of the rows";
}

// Each line is put between two good rows; it must be skipped and counted
// while both good rows are kept.
struct BadLine {
    const char* why;
    // Chooses both the file the line is put in and the kind of good row around it.
    LogKind kind;
    std::string line;
};

class SkipsBadLine : public ::testing::TestWithParam<BadLine> {};

// The files have no header, so the bad line is the only one that can be skipped. The good row
// after it shows that the reader recovers, for instance that an open quote doesn't swallow the
// next line.
TEST_P(SkipsBadLine, AndKeepsTheRest) {
    const BadLine& bad = GetParam();
    const std::string good = bad.kind == LogKind::sessions
        ? "novari_53_emotion_recognition,stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"
        : bad.kind == LogKind::answers
        ? "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0"
        : "2025-03-13T09:00:00,김순자";
    const std::string text = fixture::crlf({good, bad.line, good});
    const report::Tally tally = read_all(bad.kind == LogKind::players ? text : "",
                                         bad.kind == LogKind::sessions ? text : "",
                                         bad.kind == LogKind::answers ? text : "");
    EXPECT_EQ(tally.rows_skipped(), 1) << bad.why;
    // names() holds the guests' empty name even when nobody else is known, hence the minus one for
    // players.
    const std::size_t kept = bad.kind == LogKind::sessions  ? tally.sessions().size()
                             : bad.kind == LogKind::answers ? static_cast<std::size_t>(tally.everyone().rows)
                                                            : tally.names().size() - 1;
    // The same good row is used twice. Sessions and answers keep both copies, while two players'
    // rows with one name make one person.
    EXPECT_EQ(kept, bad.kind == LogKind::players ? 1u : 2u) << bad.why;
}

#define G "novari_53_emotion_recognition,"
// Each case should break a single rule of a row that is otherwise good, or the skip might come
// from another fault. The edges follow the fixture's vocabulary: 20 levels of 5 questions, so
// level 21 and question 6 are the first ones out. An answer row may have 11, 12, 13 or 15 fields;
// the case ending in 5e55,x has 14 and the sixteenth field is one too many. A header is accepted
// only in its own kind of file.
INSTANTIATE_TEST_SUITE_P(
    ReadLogs, SkipsBadLine,
    ::testing::Values(
        BadLine{"foreign header", LogKind::sessions, "name,date,score"},
        BadLine{"too few fields", LogKind::sessions, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0"},
        BadLine{"too many fields", LogKind::sessions, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1,9"},
        BadLine{"another game", LogKind::sessions, "novari_7,stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"unknown status", LogKind::sessions, G "paused,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"not a date", LogKind::sessions, G "stopped,2025-02-30T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"word for a count", LogKind::sessions, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,one,1,0,0,1"},
        BadLine{"negative count", LogKind::sessions, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,-1,1,0,0,1"},
        BadLine{"minus zero", LogKind::sessions, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,-0,1,0,0,1"},
        BadLine{"huge count", LogKind::sessions, G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,99999999999,1,0,0,1"},
        BadLine{"open quote", LogKind::sessions, G "\"stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"answer header in the session log", LogKind::sessions, std::string(fixture::ANSWER_HEADER)},
        BadLine{"session row in the answer log", LogKind::answers,
                G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1"},
        BadLine{"a strength that is no number", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,3f9c01ab,5e55,x"},
        BadLine{"a strength over 100", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,3f9c01ab,5e55,110,training"},
        BadLine{"an unknown mode", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,3f9c01ab,5e55,40,test"},
        BadLine{"a sixteenth field", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,3f9c01ab,5e55,40,training,x"},
        BadLine{"an empty session", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0,3f9c01ab,"},
        BadLine{"unknown mood", LogKind::answers, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,bored,sad;happy,sad,0,2.0"},
        BadLine{"right although another mood was chosen", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,happy,1,2.0"},
        BadLine{"chosen mood not offered", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,angry,0,2.0"},
        BadLine{"shown mood not offered", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,angry;happy;calm,angry,0,2.0"},
        BadLine{"an option twice", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;sad;calm,sad,1,2.0"},
        BadLine{"empty option", LogKind::answers, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;;calm,sad,1,2.0"},
        BadLine{"two decimals", LogKind::answers, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy,sad,1,2.05"},
        BadLine{"negative seconds", LogKind::answers, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy,sad,1,-2.0"},
        BadLine{"level 0", LogKind::answers, G "2025-03-13T09:00:00,2025-03-13T09:00:05,0,1,woman,sad,sad;happy,sad,1,2.0"},
        BadLine{"level past the game's last", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,21,1,woman,sad,sad;happy,sad,1,2.0"},
        BadLine{"question past a level's last", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,6,woman,sad,sad;happy,sad,1,2.0"},
        BadLine{"no person", LogKind::answers, G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,,sad,sad;happy,sad,1,2.0"},
        BadLine{"correct neither 0 nor 1", LogKind::answers,
                G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy,sad,yes,2.0"},
        BadLine{"player without a name", LogKind::players, "2025-03-13T09:00:00,"},
        BadLine{"player without a time", LogKind::players, "yesterday,김순자"},
        BadLine{"player with a fourth field", LogKind::players, "2025-03-13T09:00:00,3f9c01ab,5e55,x"},
        BadLine{"player with an empty session", LogKind::players, "2025-03-13T09:00:00,3f9c01ab,"},
        BadLine{"session header in the players' file", LogKind::players, std::string(fixture::SESSION_HEADER)}));
#undef G

// Rows from before the strength and mode columns were at full strength, in training.
TEST(AnswerRows, StrengthAndModeInRowsOfEveryLength) {
    // These are the 11 fields of the oldest form; the tails below bring it to 11, 12, 13 and 15.
    const std::string row = "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,"
                            "sad;happy;calm,sad,1,2.0";
    struct Case {
        std::string tail;
        int strength;
        bool checkup;
    };
    // The last case has strength 0, which is a valid value and must not be taken for a missing one
    // and turned into 100.
    for (const Case& c : {Case{"", 100, false}, Case{",3f9c01ab", 100, false}, Case{",3f9c01ab,5e55", 100, false},
                          Case{",3f9c01ab,5e55,40,training", 40, false}, Case{",3f9c01ab,5e55,0,checkup", 0, true}}) {
        const std::string line = row + c.tail;
        report::CsvFields fields;
        ASSERT_TRUE(fields.split(line));
        const auto read = report::answer_row(fields, fixture::VOCABULARY);
        ASSERT_TRUE(read.has_value()) << c.tail;
        EXPECT_EQ(read->strength, c.strength) << c.tail;
        EXPECT_EQ(read->checkup, c.checkup) << c.tail;
    }
    // Ties the reader to the header the answer log's own code produces: a column added there but
    // not known here would make every new file begin with a skipped line.
    EXPECT_TRUE(report::is_header(report::LogKind::answers, logs::answer_log_header()));
}

// A line without a line end may have been cut anywhere, so it is not trusted even when its fields
// look complete.
TEST(ReadLogs, ATornLastLineIsSkippedAndCountedInEachFile) {
    const std::string torn = "novari_53_emotion_recognition,stopped,2025-03-16T09:00:00,2025-03";
    // The players' line shows why: a time and a name are all such a row needs, and only the
    // missing line end tells that 김 may be the start of a longer name.
    const report::Tally tally = read_all(fixture::PLAYERS + "2025-03-16T09:00:00,김", fixture::SESSIONS + torn,
                                         fixture::ANSWERS + torn);
    EXPECT_EQ(tally.sessions().size(), 4u);
    EXPECT_EQ(tally.rows_skipped(), 3);
}

TEST(ReadLogs, BlankLinesAByteOrderMarkAndBareLineFeedsAreNoFault) {
    // A mark left in front would make the header unknown and count it as skipped. The tail adds
    // one blank line ending in CR LF and one in a bare LF.
    std::string text = "\xEF\xBB\xBF" + fixture::SESSIONS + "\r\n\n";
    // Erases only the CR of each pair, so the lines keep their LF; the loop ends when no pair is
    // left.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    const report::Tally tally = read_all("", text, "");
    EXPECT_EQ(tally.sessions().size(), 4u);
    EXPECT_EQ(tally.rows_skipped(), 0);
}

TEST(ReadLogs, RowsWithoutHeaderAndRepeatedHeadersAreRead) {
    // An empty file that existed before the first row gets no header; a
    // header in the middle comes from two files joined by hand.
    const std::string text = fixture::crlf({
        "novari_53_emotion_recognition,stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1",
        fixture::SESSION_HEADER,
        "novari_53_emotion_recognition,completed,2025-03-14T10:02:05,2025-03-14T10:19:47,-2,ko,0,4,2,0,0,4",
    });
    // Both forms of the header stand in the middle of one file, and the row after them ends in an
    // empty player field, which makes it a guest's.
    const std::string answers = fixture::crlf({
        "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0",
        fixture::ANSWER_HEADER,
        fixture::OLD_ANSWER_HEADER,
        "novari_53_emotion_recognition,2025-03-13T09:00:00,2025-03-13T09:00:09,1,2,woman,sad,sad;happy;calm,sad,1,2.0,",
    });
    const report::Tally tally = read_all("", text, answers);
    EXPECT_EQ(tally.rows_skipped(), 0);
    ASSERT_EQ(tally.sessions().size(), 2u);
    // The stored value is kept and not worked out anew from the two times, which lie 1062 seconds
    // apart. Counts below zero are refused, but a duration may be negative.
    EXPECT_EQ(tally.sessions()[1].row.duration_seconds, -2);  // the clock was set back during the session
    EXPECT_EQ(tally.everyone().rows, 2);
}

// Pieces of 1 and 7 bytes cut through CR LF pairs, Korean syllables and the quoted name, so the
// reader must carry an unfinished line from one call to the next.
TEST(LogReader, ChunksOfAnySizeCountTheSame) {
    for (std::size_t size : {1u, 7u, 64u}) {
        report::Tally tally(fixture::VOCABULARY, report::resolve_period(report::PeriodChoice::all, fixture::TODAY));
        report::LogReader reader(tally);
        const std::pair<LogKind, const std::string*> files[] = {
            {LogKind::players, &fixture::PLAYERS}, {LogKind::sessions, &fixture::SESSIONS}, {LogKind::answers, &fixture::ANSWERS}};
        for (const auto& [kind, text] : files) {
            // substr shortens the last piece to what is left, so the size needn't divide the
            // text's length.
            for (std::size_t at = 0; at < text->size(); at += size) reader.read(kind, std::string_view(*text).substr(at, size));
            reader.end_of_file(kind);
        }
        EXPECT_EQ(tally.rows_skipped(), 0) << size;
        EXPECT_EQ(tally.sessions().size(), 4u) << size;
        EXPECT_EQ(tally.everyone().rows, 17) << size;
        // Only right if the quoted name came through whole: split at its comma, the rows would
        // have a field too many or another name.
        EXPECT_EQ(tally.people()[2].rows, 2) << size;  // 박영자, 2층
    }
}

}  // namespace
