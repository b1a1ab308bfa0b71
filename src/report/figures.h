#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/log_reader.h"
#include "report/vocabulary.h"

// The figures the staff report shows, worked out once for both builds.
namespace report {

// Whole percent of part in whole, halves rounded up; nothing when whole is 0.
std::optional<int> percent(long long part, long long whole);

struct SessionFigure {
    std::string started_at;
    std::string ended_at;
    std::string status;
    long long duration_seconds = 0;
    long long answers = 0;
    long long correct = 0;
    std::optional<int> highest_level;  // from the answer log; nothing when it has no rows of the session
};

struct MoodFigure {
    long long answers = 0;  // times the mood was shown and answered
    long long correct = 0;
    std::optional<int> median_tenths;  // seconds to the answer, in tenths
};

struct Confusion {
    std::size_t shown = 0;
    std::size_t chosen = 0;
    long long count = 0;
};

struct Summary {
    Vocabulary vocabulary;
    long long sessions = 0;
    long long completed = 0;
    long long stopped = 0;
    long long answers = 0;  // the session log's right and wrong answers
    long long correct = 0;
    long long seconds_played = 0;
    std::vector<SessionFigure> per_session;  // oldest first
    std::vector<MoodFigure> per_mood;        // in the vocabulary's order
    std::vector<std::vector<long long>> confusion;  // [shown][chosen]
    std::vector<Confusion> top_confusions;          // wrong choices only, most frequent first, at most 3
    long long answer_rows = 0;
    int rows_skipped = 0;
    int rows_waiting = 0;  // rows the game holds that are not in the logs yet (given by the caller)

    bool empty() const { return sessions == 0 && answer_rows == 0; }
};

Summary summarize(const LogData& data, const Vocabulary& vocabulary);

// The middle value of a list of tenths (the mean of the two middle ones,
// halves rounded up); nothing for an empty list.
std::optional<int> median_tenths(std::vector<int> values);

}  // namespace report
