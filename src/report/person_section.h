#pragma once

#include <string>

#include "report/figures.h"
#include "report/report_html.h"

// One person's section of the report, a page of its own on paper: their
// figures for the period and the change from the one before, the charts
// with the guessing line, the moods they mixed up, a box for notes.
namespace report {

// `anchor` is the section's id, which the overview's line links to.
std::string person_section(const PersonFigures& person, const Summary& summary, const PageFacts& facts,
                           std::string_view anchor);

// "김순자", or "손님" for the guests.
std::string display_name(const PersonFigures& person);

// "같은 단계끼리 견주면, 2025년 3월은 2월보다 맞힌 비율이 5%포인트 높습니다."
std::string change_sentence(const Change& change);

inline constexpr std::string_view NOT_A_DIAGNOSIS =
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.";

}  // namespace report
