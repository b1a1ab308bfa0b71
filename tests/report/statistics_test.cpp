#include <gtest/gtest.h>

#include <cmath>

#include "report/chance.h"
#include "report/checkup_figures.h"
#include "report/hit_rates.h"
#include "report/intervals.h"
#include "report/stats_text.h"

// Reference values are worked out by hand where the sums are short (written
// beside them) and otherwise with SciPy (binom.sf, binomtest, convolved
// binomial pmfs, Wilson bounds as the roots of (p - k/n)² = z²p(1-p)/n).
namespace {

using report::ChanceGroup;
using report::Interval;
using report::PairedCounts;

constexpr double Z2 = report::Z95 * report::Z95;

void expect_close(double expected, double actual, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1e-300, std::abs(expected))) << what;
}

TEST(Chance, BinomialTails) {
    struct Case {
        long long right, answers;
        double chance, expected;
        const char* sum;
    };
    const Case cases[] = {
        {5, 5, 0.25, 1.0 / 1024, "(1/4)^5"},
        {1, 5, 0.25, 781.0 / 1024, "1 - (3/4)^5"},
        {24, 36, 1.0 / 6, 3.2730884177562654e-11, "binom.sf(23, 36, 1/6)"},
        {6, 36, 1.0 / 6, 0.5691243903574268, "binom.sf(5, 36, 1/6)"},
        {0, 36, 1.0 / 6, 1.0, "nothing to beat"},
        {-3, 36, 1.0 / 6, 1.0, "nothing to beat"},
        {37, 36, 1.0 / 6, 0.0, "more than were asked"},
        {3, 3, 1.0, 1.0, "one option only"},
    };
    for (const Case& c : cases) expect_close(c.expected, report::binomial_at_least(c.right, c.answers, c.chance), c.sum);
}

TEST(Chance, PoissonBinomialOfThreeAndFourOptions) {
    // Five questions of level 1 (three moods) and five of level 8 (four).
    const std::vector<ChanceGroup> ten{{1.0 / 3, 5}, {0.25, 5}};
    expect_close(1.0 / 248832, report::chance_at_least(10, ten), "(1/3)^5 (1/4)^5 = 1/(243*1024)");
    // All right, or one wrong among the three-way (5 * 2) or the four-way (5 * 3) questions, over 3^5 * 4^5.
    expect_close(26.0 / 248832, report::chance_at_least(9, ten), "(1 + 10 + 15) / 248832");
    expect_close(0.0012297453703703706, report::chance_at_least(8, ten), "convolution");
    expect_close(0.0407544045781893, report::chance_at_least(6, ten), "convolution");
    // Groups of the same chance are one group; empty ones are nothing.
    const std::vector<ChanceGroup> split{{0.25, 2}, {1.0 / 3, 5}, {0.25, 3}, {0.5, 0}};
    expect_close(0.0407544045781893, report::chance_at_least(6, split), "same answers, grouped otherwise");
    // A third kind of question: two of two moods.
    const std::vector<ChanceGroup> twelve{{0.5, 2}, {1.0 / 3, 5}, {0.25, 5}};
    expect_close(1.0 / 995328, report::chance_at_least(12, twelve), "(1/2)^2 / 248832");
    expect_close(0.05636734825102882, report::chance_at_least(7, twelve), "convolution");
    EXPECT_EQ(report::chance_at_least(11, ten), 0.0);
    EXPECT_EQ(report::chance_at_least(1, {}), 0.0);

    // Years of answers: 700 three-way and 1300 four-way; mean 558.3.
    const std::vector<ChanceGroup> many{{1.0 / 3, 700}, {0.25, 1300}};
    expect_close(0.47528205807910573, report::chance_at_least(560, many), "convolution");
    expect_close(0.020237336746616742, report::chance_at_least(600, many), "convolution");
    expect_close(2.4238200308189697e-12, report::chance_at_least(700, many), "convolution");
}

TEST(Chance, ExactMcNemar) {
    struct Case {
        long long gained, lost;
        double expected;
        const char* sum;
    };
    const Case cases[] = {
        {7, 2, 92.0 / 512, "2 * (1 + 9 + 36) / 2^9"},
        {2, 7, 92.0 / 512, "either direction"},
        {12, 0, 2.0 / 4096, "2 * 1 / 2^12"},
        {3, 1, 0.625, "2 * (1 + 4) / 2^4"},
        {5, 5, 1.0, "an even split, capped at 1"},
        {1, 0, 1.0, "2 * 1/2"},
        {0, 0, 1.0, "nothing changed"},
    };
    for (const Case& c : cases) expect_close(c.expected, report::mcnemar_exact(c.gained, c.lost), c.sum);
}

void expect_interval(const Interval& expected, const std::optional<Interval>& actual, const char* what) {
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(actual->low, expected.low, 1e-9) << what;
    EXPECT_NEAR(actual->high, expected.high, 1e-9) << what;
}

TEST(Intervals, Wilson) {
    // At none or all right the far bound is z² / (n + z²) from the end.
    expect_interval({0, Z2 / (10 + Z2)}, report::wilson_interval(0, 10), "0 of 10");
    expect_interval({10 / (10 + Z2), 1}, report::wilson_interval(10, 10), "10 of 10");
    expect_interval({0.2307242812760136, 0.8823792257673522}, report::wilson_interval(3, 5), "3 of 5");
    expect_interval({0.5033399787115652, 0.7978538117569467}, report::wilson_interval(24, 36), "24 of 36");
    EXPECT_FALSE(report::wilson_interval(0, 0));
    EXPECT_FALSE(report::wilson_interval(4, 3));
}

TEST(Intervals, NewcombePairedDifference) {
    // Newcombe's own example (1998): 36 right both times, 12 only the second, 2 only the first.
    expect_interval({0.056929584003109324, 0.34042760297493524},
                    report::paired_difference_interval({36, 2, 12, 0}), "Newcombe's example");
    expect_interval({-0.01776876026376839, 0.2847158609535873}, report::paired_difference_interval({18, 2, 7, 9}),
                    "a check-up of 36");
    // The other way round the interval is mirrored.
    expect_interval({-0.2847158609535873, 0.01776876026376839}, report::paired_difference_interval({18, 7, 2, 9}),
                    "mirrored");
    // Empty margins leave the correlation undefined: taken as 0.
    expect_interval({-0.4898908364545973, 0.4898908364545973}, report::paired_difference_interval({0, 0, 0, 4}),
                    "wrong every time");
    EXPECT_FALSE(report::paired_difference_interval({}));
}

TEST(HitRates, UnbiasedHitRate) {
    //            chosen: 0  1  2
    const auto moods = report::mood_hits({{4, 1, 0},    // shown 5
                                          {2, 2, 1},    // shown 5
                                          {0, 0, 0}});  // never shown
    EXPECT_EQ(moods[0].chosen, 6);
    EXPECT_DOUBLE_EQ(*moods[0].hu(), 16.0 / 30);  // 4² / (5 * 6)
    EXPECT_DOUBLE_EQ(*moods[1].hu(), 4.0 / 15);   // 2² / (5 * 3)
    EXPECT_DOUBLE_EQ(*moods[1].hit_rate(), 0.4);
    EXPECT_FALSE(moods[2].hu());
    EXPECT_EQ(moods[2].chosen, 1);

    // "슬픔" for every face: every sad face right, yet only half the credit.
    const auto biased = report::mood_hits({{0, 5}, {0, 5}});
    EXPECT_DOUBLE_EQ(*biased[1].hit_rate(), 1.0);
    EXPECT_DOUBLE_EQ(*biased[1].hu(), 0.5);  // 5² / (5 * 10)
    EXPECT_DOUBLE_EQ(*biased[0].hu(), 0.0);  // never chosen, never right
}

report::CheckupAnswer face(int number, std::size_t shown, bool right, bool trained = true) {
    return {number, shown, right ? shown : (shown + 1) % 6, trained};
}

TEST(Checkups, FiguresAndTheChangeOverTheSameFaces) {
    const report::LocalTime first_day{{2025, 2, 3}, 10, 0, 0};
    const report::LocalTime later{{2025, 3, 3}, 10, 0, 0};
    // Faces 1-3 of trained people, 4-6 of the one kept out of training.
    const report::CheckupFigure first = report::checkup_figure(
        first_day, true,
        {face(1, 0, true), face(2, 1, true), face(3, 2, false), face(4, 3, false, false), face(5, 4, true, false),
         face(6, 5, false, false)},
        6);
    EXPECT_EQ(first.answers, 6);
    EXPECT_EQ(first.correct, 3);
    EXPECT_EQ(first.percent, 50);
    EXPECT_EQ(first.trained_percent, 67);
    EXPECT_EQ(first.untrained_percent, 33);
    expect_close(2906.0 / 46656, *first.p_chance, "1 - (5^6 + 6 * 5^5 + 15 * 5^4) / 6^6");
    EXPECT_EQ(first.per_mood[0].chosen, 2);       // face 1, and face 6 answered with mood 0
    EXPECT_DOUBLE_EQ(*first.per_mood[0].hu(), 0.5);  // 1² / (1 * 2)
    EXPECT_DOUBLE_EQ(*first.per_mood[2].hu(), 0.0);

    // Stopped after five faces, and face 5 answered a second time by mistake.
    const report::CheckupFigure latest = report::checkup_figure(
        later, false,
        {face(1, 0, true), face(2, 1, false), face(3, 2, true), face(4, 3, true, false), face(5, 4, true, false),
         face(5, 4, false, false)},
        6);
    EXPECT_FALSE(latest.completed);
    const auto change = report::checkup_change(first, latest);
    ASSERT_TRUE(change);
    // Faces 1-5 paired by their first answers: right both 1 and 5, only first 2, only latest 3 and 4.
    EXPECT_EQ(change->faces(), 5);
    EXPECT_EQ(change->pairs.both, 2);
    EXPECT_EQ(change->pairs.first_only, 1);
    EXPECT_EQ(change->pairs.second_only, 2);
    EXPECT_EQ(change->more_right(), 1);
    EXPECT_DOUBLE_EQ(change->points, 20.0);                    // 100 * (4 - 3) / 5
    expect_close(1.0, change->p_mcnemar, "2 * (1 + 2) / 2^3, capped");

    EXPECT_FALSE(report::checkup_change(first, report::checkup_figure(later, false, {}, 6)));
}

TEST(StatsText, WordsForAFamily) {
    const std::pair<double, const char*> odds[] = {
        {0.42, "10번에 4번 정도입니다"},   {0.097, "10번에 1번 정도입니다"},
        {0.03, "100번에 3번 정도입니다"},  {0.0096, "100번에 1번 정도입니다"},
        {0.002, "1000번에 2번 정도입니다"}, {0.0004, "1000번에 1번도 되지 않습니다"},
        {0.99, "10번에 9번이 넘습니다"},
    };
    for (const auto& [p, text] : odds) EXPECT_EQ(report::odds_text(p), text) << p;
    EXPECT_EQ(report::p_text(0.0312), "유의확률 0.031");
    EXPECT_EQ(report::p_text(0.0004), "유의확률 0.001 미만");

    report::CheckupChange change;
    change.pairs = {20, 2, 7, 7};
    change.first_correct = 22;
    change.latest_correct = 27;
    change.points = 100.0 * 5 / 36;
    change.ci95 = Interval{-0.0178, 0.2847};
    change.p_mcnemar = 0.03;
    EXPECT_EQ(report::checkup_change_sentence(change),
              "첫 확인보다 36문제 중 5문제를 더 맞히셨고, 짐작으로 이만큼 늘 가능성은 100번에 3번 정도입니다.");
    EXPECT_EQ(report::checkup_change_figures(change),
              "+13.9%포인트, 95% 신뢰구간(뉴콤 방법) −1.8 ~ +28.5, 맥니마 정확 검정(양쪽), 유의확률 0.030");
    change.latest_correct = 22;
    EXPECT_EQ(report::checkup_change_sentence(change), "첫 확인과 같은 얼굴 36문제에서 맞힌 수가 같습니다.");
}

}  // namespace
