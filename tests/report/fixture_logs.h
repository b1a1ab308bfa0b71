#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "report/figures.h"
#include "report/log_reader.h"
#include "report/vocabulary.h"

// Small logs whose figures are worked out by hand in the tests.
namespace fixture {

inline const report::Vocabulary VOCABULARY{"novari_53_emotion_recognition",
                                           {{"happy", "기쁨"},
                                            {"sad", "슬픔"},
                                            {"angry", "화남"},
                                            {"surprised", "놀람"},
                                            {"worried", "걱정"},
                                            {"calm", "편안함"}},
                                           20,
                                           5};

inline constexpr std::string_view SESSION_HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score";
// The answer log's header before it had the player column, and after.
inline constexpr std::string_view OLD_ANSWER_HEADER =
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds";
inline constexpr std::string_view ANSWER_HEADER =
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player";
inline constexpr std::string_view PLAYERS_HEADER = "started_at,player";

// Lines joined as the logs write them: every one ends with CR LF.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

#define G "novari_53_emotion_recognition,"

// Two residents and the guests over February and March 2025:
//   S1 02-10 김순자      stopped, 3 right 3 wrong (levels 1 and 2 begun)
//   S2 03-03 김순자      stopped, 6 right 1 wrong (level 1 finished, 2 begun)
//   S3 03-05 박영자, 2층 completed, 87 right 13 wrong; two answer rows only.
//            Another computer started 이영희's session in the same second:
//            the first row of the players' file stands.
//   S4 03-06 a guest     stopped, 1 right; its answer row is of the old form
//   S5 03-07 a guest     no session row yet; one answer with an empty player
inline const std::string PLAYERS = crlf({
    PLAYERS_HEADER,
    "2025-02-10T10:00:00,김순자",
    "2025-03-03T10:00:00,김순자",
    "2025-03-05T10:00:00,\"박영자, 2층\"",
    "2025-03-05T10:00:00,이영희",
});

// In file order S2, S1, S3, S4.
inline const std::string SESSIONS = crlf({
    SESSION_HEADER,
    G "stopped,2025-03-03T10:00:00,2025-03-03T10:06:40,400,ko,0,6,1,0,0,6",
    G "stopped,2025-02-10T10:00:00,2025-02-10T10:05:00,300,ko,0,3,3,0,0,3",
    G "completed,2025-03-05T10:00:00,2025-03-05T10:25:00,1500,ko,0,87,13,0,0,87",
    G "stopped,2025-03-06T09:00:00,2025-03-06T09:00:20,20,ko,0,1,0,0,0,1",
});

// Under the old header: rows of both forms, as a game that gained the
// player column goes on appending to a file it did not create.
inline const std::string ANSWERS = crlf({
    OLD_ANSWER_HEADER,
    G "2025-02-10T10:00:00,2025-02-10T10:00:05,1,1,woman,happy,happy;sad;calm,happy,1,2.0,김순자",
    G "2025-02-10T10:00:00,2025-02-10T10:00:12,1,2,man,sad,sad;worried;calm,worried,0,4.0,김순자",
    G "2025-02-10T10:00:00,2025-02-10T10:00:18,1,3,elder,angry,angry;sad;happy,angry,1,3.0,김순자",
    G "2025-02-10T10:00:00,2025-02-10T10:00:25,1,4,woman,worried,worried;sad;surprised,sad,0,5.0,김순자",
    G "2025-02-10T10:00:00,2025-02-10T10:00:30,1,5,man,calm,calm;happy;sad,calm,1,2.5,김순자",
    G "2025-02-10T10:00:00,2025-02-10T10:00:40,2,1,elder,surprised,surprised;worried;happy,worried,0,6.0,김순자",
    G "2025-03-03T10:00:00,2025-03-03T10:00:05,1,1,woman,sad,sad;happy;calm,sad,1,3.0,김순자",
    G "2025-03-03T10:00:00,2025-03-03T10:00:12,1,2,man,worried,worried;sad;calm,sad,0,6.0,김순자",
    G "2025-03-03T10:00:00,2025-03-03T10:00:15,1,3,elder,happy,happy;angry;calm,happy,1,1.5,김순자",
    G "2025-03-03T10:00:00,2025-03-03T10:00:19,1,4,woman,angry,angry;worried;sad,angry,1,2.5,김순자",
    G "2025-03-03T10:00:00,2025-03-03T10:00:22,1,5,man,calm,calm;sad;happy,calm,1,2.0,김순자",
    G "2025-03-03T10:00:00,2025-03-03T10:00:30,2,1,elder,surprised,surprised;happy;worried,surprised,1,4.0,김순자",
    G "2025-03-03T10:00:00,2025-03-03T10:00:35,2,2,woman,sad,sad;calm;worried,sad,1,3.5,김순자",
    G "2025-03-05T10:00:00,2025-03-05T10:00:08,1,1,man,worried,worried;sad;calm,sad,0,7.0,\"박영자, 2층\"",
    G "2025-03-05T10:00:00,2025-03-05T10:00:12,1,2,elder,happy,happy;sad;calm,happy,1,2.0,\"박영자, 2층\"",
    G "2025-03-06T09:00:00,2025-03-06T09:00:05,1,1,woman,calm,calm;happy;sad,calm,1,3.0",
    G "2025-03-07T09:00:00,2025-03-07T09:00:06,1,1,man,sad,sad;worried;calm,worried,0,5.0,",
});

#undef G

// The day the tests' report is made on.
inline constexpr report::Date TODAY{2025, 3, 16};

inline report::Summary summary(report::PeriodChoice period, const std::string& players = PLAYERS,
                               const std::string& sessions = SESSIONS, const std::string& answers = ANSWERS,
                               const report::Vocabulary& vocabulary = VOCABULARY) {
    report::Tally tally(vocabulary, report::resolve_period(period, TODAY));
    report::read_logs({players, sessions, answers}, tally);
    return report::summarize(tally);
}

// A person's figures by name ("" for the guests); fails the test when absent.
inline const report::PersonFigures& person(const report::Summary& s, std::string_view name) {
    for (const report::PersonFigures& p : s.people) {
        if (p.name == name) return p;
    }
    static const report::PersonFigures none;
    ADD_FAILURE() << "no person " << name;
    return none;
}

}  // namespace fixture
