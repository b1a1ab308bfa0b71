#pragma once

#include <string>

#include "report/checkup_figures.h"
#include "report/intervals.h"

// The statistics in words: one plain sentence a family understands, and
// beside it the figure a clinician reads.
namespace report {

// How often guessing alone does this well: "100번에 3번 정도입니다",
// "1000번에 1번도 되지 않습니다".
std::string odds_text(double p);
// "유의확률 0.031", "유의확률 0.001 미만": the p-value in the words of a Korean clinic.
std::string p_text(double p);
// Shares as percent with one decimal: "58.1–67.9%".
std::string interval_text(const Interval& interval);
// Percentage points, signed: "+13.9", "−2.1".
std::string points_text(double points);

// The training's share of right answers and how sure it is.
std::string share_sentence(long long right, long long answers, const Interval& ci95);
std::string share_figures(const Interval& ci95);
// That share against guessing among the moods each question offered.
std::string chance_sentence_exact(double p_chance);
std::string chance_figures(double p_chance);

// "36문제 중 24문제를 맞히셨습니다. 짐작으로만 골라 이만큼 맞힐 가능성은 …"
std::string checkup_sentence(const CheckupFigure& checkup);
std::string checkup_figures_text(const CheckupFigure& checkup);
// "첫 확인보다 36문제 중 5문제를 더 맞히셨고, 짐작으로 이만큼 늘 가능성은 100번에 3번 정도입니다."
std::string checkup_change_sentence(const CheckupChange& change);
std::string checkup_change_figures(const CheckupChange& change);

}  // namespace report
