/*
 * Turns figures into Korean text, mostly in pairs: a plain sentence and a matching line of
 * statistics. The sentences word a probability through odds_text(), while the lines print it
 * through p_text(), so the same number appears as a rough count and as a rounded value. Bounds of
 * intervals come in as fractions of 1 and are multiplied by 100 here. The functions keep no state.
 */
#include "report/stats_text.h"

#include <cmath>
#include <cstdio>

#include "report/korean_text.h"

namespace report {

namespace {

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string whole_percent(double share) { return std::to_string(static_cast<int>(std::lround(100 * share))) + "%"; }

}  // namespace

std::string odds_text(double p) {
    // Out of 10, 100 or 1000, whichever gives a count from 1 to 9.
    for (const int out_of : {10, 100, 1000}) {
        // 0.031 gives 0 of 10, then 3 of 100, and stops there; 0.0004 gives 0 three times and
        // falls through to the last return.
        const auto times = static_cast<int>(std::lround(p * out_of));
        if (times >= 1) {
            // From 0.95 up the count rounds to 10 of 10, which would read as certainty, so the
            // wording becomes more than 9 in 10.
            if (out_of == 10 && times >= 10) return "10번에 9번이 넘습니다";
            if (times >= 10) return std::to_string(out_of / 10) + "번에 1번 정도입니다";
            return std::to_string(out_of) + "번에 " + std::to_string(times) + "번 정도입니다";
        }
    }
    return "1000번에 1번도 되지 않습니다";
}

std::string p_text(double p) {
    // Tested before rounding, as three decimals would show 0.0004 as 0.000.
    if (p < 0.001) return "유의확률 0.001 미만";
    return "유의확률 " + fixed(p, 3);
}

std::string interval_text(const Interval& interval) {
    return fixed(100 * interval.low, 1) + "–" + fixed(100 * interval.high, 1) + "%";
}

std::string points_text(double points) {
    // Rounding comes before the sign, so -0.04 is shown as a bare 0.0 and not as a signed zero.
    const std::string digits = fixed(std::abs(points), 1);
    if (digits == "0.0") return digits;
    return (points > 0 ? "+" : "−") + digits;
}

std::string share_sentence(long long right, long long answers, const Interval& ci95) {
    return "문항별 기록으로는 " + std::to_string(answers) + "문제 중 " + std::to_string(right) +
           "문제를 맞히셨고, 문제 수가 많지 않아 생기는 들쭉날쭉함을 감안하면 실제 실력은 " + whole_percent(ci95.low) +
           "에서 " + whole_percent(ci95.high) + " 사이로 보시면 됩니다.";
}

std::string share_figures(const Interval& ci95) { return "95% 신뢰구간(윌슨 방법) " + interval_text(ci95); }

std::string chance_sentence_exact(double p_chance) {
    return "보기 가운데 짐작으로만 골라 이만큼 맞힐 가능성은 " + odds_text(p_chance) + ".";
}

std::string chance_figures(double p_chance) {
    return "짐작으로 이만큼 이상 맞힐 확률(문제마다 보기 수를 따진 포아송 이항분포의 정확한 값), " + p_text(p_chance);
}

std::string checkup_sentence(const CheckupFigure& c) {
    std::string text = std::to_string(c.answers) + "문제 중 " + std::to_string(c.correct) + "문제를 맞히셨습니다.";
    if (c.p_chance) text += " 짐작으로만 골라 이만큼 맞힐 가능성은 " + odds_text(*c.p_chance) + ".";
    return text;
}

std::string checkup_figures_text(const CheckupFigure& c) {
    std::string text = percent_text(c.percent);
    if (c.ci95) text += ", 95% 신뢰구간(윌슨 방법) " + interval_text(*c.ci95);
    if (c.p_chance) text += ", 짐작으로 이만큼 이상 맞힐 확률(한쪽 정확 이항검정), " + p_text(*c.p_chance);
    return text;
}

std::string checkup_change_sentence(const CheckupChange& change) {
    const std::string faces = std::to_string(change.faces()) + "문제 중 ";
    const long long more = change.more_right();
    // With no difference there is no direction to word, so this sentence leaves out the odds.
    if (more == 0) return "첫 확인과 같은 얼굴 " + std::to_string(change.faces()) + "문제에서 맞힌 수가 같습니다.";
    // The sign of the difference picks the words, so the count is printed without it: -2 reads as
    // 2 fewer.
    return "첫 확인보다 " + faces + std::to_string(std::llabs(more)) + "문제를 " + (more > 0 ? "더" : "덜") +
           " 맞히셨고, 짐작으로 이만큼 " + (more > 0 ? "늘" : "줄") + " 가능성은 " + odds_text(change.p_mcnemar) + ".";
}

std::string checkup_change_figures(const CheckupChange& change) {
    std::string text = points_text(change.points) + "%포인트";
    if (change.ci95) {
        // The points above are already percentage points, but these bounds are fractions: 0.139
        // becomes +13.9.
        text += ", 95% 신뢰구간(뉴콤 방법) " + points_text(100 * change.ci95->low) + " ~ " +
                points_text(100 * change.ci95->high);
    }
    return text + ", 맥니마 정확 검정(양쪽), " + p_text(change.p_mcnemar);
}

}  // namespace report
