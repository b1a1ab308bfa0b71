/*
 * Builds two HTML fragments from one person's figures, taking the wording from the text helpers
 * and the drawing from bar_chart().
 */
#include "report/stats_section.h"

#include <cstdio>

#include "report/charts.h"
#include "report/stats_text.h"

namespace report {

std::string share_paragraphs(const PersonFigures& p) {
    const ShareFigure& share = p.answer_share;
    // Both figures are dereferenced below, so if either is missing there are no paragraphs at all.
    if (!share.ci95 || !share.p_chance) return "";
    return "<p class=\"plain\">" + share_sentence(share.correct, share.answers, *share.ci95) + " " +
           chance_sentence_exact(*share.p_chance) + "</p><p class=\"note\">" + share_figures(*share.ci95) + "; " +
           chance_figures(*share.p_chance) + "</p>";
}

std::string hu_part(const PersonFigures& p, const Vocabulary& vocabulary) {
    std::vector<Bar> bars;
    for (std::size_t m = 0; m < vocabulary.moods.size() && m < p.per_mood.size(); ++m) {
        const std::optional<double> hu = p.per_mood[m].hu;
        // The Korean default takes 14 bytes in UTF-8 with its final zero, so it fits; a score
        // replaces it.
        char text[16] = "아직 없음";
        if (hu) std::snprintf(text, sizeof text, "%.2f", *hu);
        // -1 lies outside the scale of 0 to 1 and keeps a missing score apart from a true 0.
        bars.push_back({vocabulary.moods[m].label, hu ? *hu : -1.0, text});
    }
    return "<div class=\"part\"><h3>고르는 버릇을 뺀 마음별 점수(비편향 적중률)</h3>" +
           bar_chart(bars, 1.0, RIGHT_COLOUR, "고르는 버릇을 뺀 마음별 점수") +
           "<p class=\"note\">한 마음을 자주 고르면 그 마음은 저절로 많이 맞습니다. 이 점수는 그만큼을 덜어 낸 "
           "것으로, 1에 가까울수록 그 마음을 다른 마음과 잘 가려 보신 것입니다. (와그너의 비편향 적중률: 맞힌 수² ÷ (그 마음 "
           "얼굴 수 × 그 답을 고른 수))</p></div>";
}

}  // namespace report
