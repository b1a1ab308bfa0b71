#pragma once

#include "formats/json_writer.h"
#include "report/figures.h"

// The statistics' members of the summary JSON. Shares and hit rates are
// numbers from 0 to 1 with three decimals; intervals are [low, high] in
// percent (of right answers, or percentage points for a change) with one
// decimal; probabilities keep four significant digits, however small.
namespace report {

// "chosen" and "hu" of one mood of the training.
void mood_statistics_members(formats::JsonWriter& w, const MoodFigure& mood);
// "ci95" and "p_chance" of the period's answers.
void share_members(formats::JsonWriter& w, const ShareFigure& share);
// "checkups" (oldest first) and "checkup_change".
void checkup_members(formats::JsonWriter& w, const PersonFigures& person, const Vocabulary& vocabulary);

void checkup_object(formats::JsonWriter& w, const CheckupFigure& checkup, const Vocabulary& vocabulary);
void checkup_change_object(formats::JsonWriter& w, const CheckupChange& change);

}  // namespace report
