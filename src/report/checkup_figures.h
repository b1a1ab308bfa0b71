#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "report/calendar.h"
#include "report/hit_rates.h"
#include "report/intervals.h"

// The figures of a check-up: the same faces in the same order every month,
// all moods offered, no feedback. Each check-up's share right with its
// interval and its chance by guessing, per mood the hit rate and Hu, the
// trained people's faces beside the face never trained on; and the change
// from the first check-up to the latest over the faces both answered.
namespace report {

struct CheckupAnswer {
    int face = 0;  // its place in the check-up's fixed order, from 1
    std::size_t shown = 0;
    std::size_t chosen = 0;
    bool trained_person = true;  // else the person kept out of training

    bool right() const { return shown == chosen; }
};

struct CheckupFigure {
    LocalTime started_at;
    bool completed = false;  // else stopped part-way
    std::vector<CheckupAnswer> faces;
    long long answers = 0;
    long long correct = 0;
    std::optional<int> percent;
    std::optional<Interval> ci95;
    std::optional<double> p_chance;  // of this many right or more, guessing among all moods
    std::vector<MoodHits> per_mood;  // in the vocabulary's order
    std::optional<int> trained_percent;
    std::optional<int> untrained_percent;
};

// `moods`: how many were offered for every face (all of the vocabulary's).
CheckupFigure checkup_figure(const LocalTime& started_at, bool completed, std::vector<CheckupAnswer> faces,
                             std::size_t moods);

struct CheckupChange {
    PairedCounts pairs;  // over the faces both check-ups answered
    long long first_correct = 0;
    long long latest_correct = 0;
    double points = 0;  // latest share right minus the first's, in percentage points
    std::optional<Interval> ci95;  // in shares, -1..1
    double p_mcnemar = 1;

    long long faces() const { return pairs.total(); }
    long long more_right() const { return latest_correct - first_correct; }
};

// Nothing when the two share no face.
std::optional<CheckupChange> checkup_change(const CheckupFigure& first, const CheckupFigure& latest);

}  // namespace report
