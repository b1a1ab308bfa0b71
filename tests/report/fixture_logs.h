#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "report/vocabulary.h"

// Small logs whose figures are worked out by hand in the tests.
namespace fixture {

inline const report::Vocabulary VOCABULARY{"novari_53_emotion_recognition",
                                           {{"happy", "기쁨"},
                                            {"sad", "슬픔"},
                                            {"angry", "화남"},
                                            {"surprised", "놀람"},
                                            {"worried", "걱정"},
                                            {"calm", "편안함"}}};

inline constexpr std::string_view SESSION_HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score";
inline constexpr std::string_view ANSWER_HEADER =
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds";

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

// Three sessions, in file order 03-14, 03-13, 03-15: 8 answers, 5 right,
// 1062 + 90 + 10 seconds.
inline const std::string SESSIONS = crlf({
    SESSION_HEADER,
    G "completed,2025-03-14T10:02:05,2025-03-14T10:19:47,1062,ko,0,4,2,0,0,4",
    G "stopped,2025-03-13T09:00:00,2025-03-13T09:01:30,90,ko,0,1,1,0,0,1",
    G "stopped,2025-03-15T11:00:00,2025-03-15T11:00:10,10,ko,0,0,0,0,0,0",
});

// Two answers of 03-13, six of 03-14 (up to level 3), and one of a session
// that has no row yet.
inline const std::string ANSWERS = crlf({
    ANSWER_HEADER,
    G "2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0",
    G "2025-03-13T09:00:00,2025-03-13T09:00:12,1,2,man,angry,angry;sad;worried,sad,0,4.5",
    G "2025-03-14T10:02:05,2025-03-14T10:02:14,1,1,elder,sad,worried;sad;calm,worried,0,6.0",
    G "2025-03-14T10:02:05,2025-03-14T10:02:17,1,2,woman,happy,happy;calm;angry,happy,1,1.5",
    G "2025-03-14T10:02:05,2025-03-14T10:02:21,1,3,man,sad,sad;worried;happy,sad,1,3.0",
    G "2025-03-14T10:02:05,2025-03-14T10:05:02,2,1,woman,angry,angry;worried;sad;happy,angry,1,2.5",
    G "2025-03-14T10:02:05,2025-03-14T10:05:09,2,2,elder,sad,calm;sad;worried;happy,worried,0,5.0",
    G "2025-03-14T10:02:05,2025-03-14T10:08:40,3,1,man,calm,calm;happy;sad;angry,calm,1,1.0",
    G "2025-03-16T08:00:00,2025-03-16T08:00:14,1,1,woman,surprised,surprised;happy;worried,surprised,1,12.3",
});

#undef G

}  // namespace fixture
