#include "report/checkup_section.h"

#include <gtest/gtest.h>

#include <regex>

#include "fixture_logs.h"

namespace {

using report::CheckupAnswer;

// Six faces, one of each mood; `right` says which were named right (a wrong one is taken for the next mood).
std::vector<CheckupAnswer> faces(const std::string& right) {
    std::vector<CheckupAnswer> all;
    for (std::size_t m = 0; m < right.size(); ++m) {
        all.push_back({static_cast<int>(m + 1), m, right[m] == '1' ? m : (m + 1) % 6, m < 3});
    }
    return all;
}

TEST(CheckupSection, TwoCheckupsAndTheChangeInPlainWords) {
    report::PersonFigures p;
    p.name = "김순자";
    p.checkups.push_back(report::checkup_figure({{2025, 2, 3}, 10, 0, 0}, true, faces("100100"), 6));
    p.checkups.push_back(report::checkup_figure({{2025, 3, 3}, 10, 0, 0}, false, faces("111101"), 6));
    p.checkup_change = report::checkup_change(p.checkups.front(), p.checkups.back());
    const std::string html = report::checkups_part(p, fixture::VOCABULARY);

    // Gained faces 2, 3 and 6, lost none: 2 * (1/2)^3 = 0.25.
    EXPECT_NE(html.find("첫 확인보다 6문제 중 3문제를 더 맞히셨고, 짐작으로 이만큼 늘 가능성은 10번에 3번 정도입니다."),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("+50.0%포인트"), std::string::npos);
    EXPECT_NE(html.find("2025년 3월 3일 확인에서 6문제 중 5문제를 맞히셨습니다."), std::string::npos);
    EXPECT_NE(html.find("2025년 3월 3일 (중간에 멈춤)"), std::string::npos) << "a stopped check-up says so";
    // The trained people's faces (1-3) beside the face never trained on (4-6): 3/3 and 2/3.
    EXPECT_NE(html.find("<td>5/6 (83%)</td><td>100%</td><td>67%</td>"), std::string::npos);
    // Worried (mood 4) was taken for calm in February: the check-ups' table has it.
    EXPECT_NE(html.find("<td class=\"mixed\">1</td>"), std::string::npos);

    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    std::smatch latin;
    EXPECT_FALSE(std::regex_search(text, latin, std::regex("[A-Za-z]+"))) << latin.str();

    EXPECT_EQ(report::checkups_part(report::PersonFigures{}, fixture::VOCABULARY), "");
}

}  // namespace
