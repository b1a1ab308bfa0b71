/*
 * Renders a person's check-ups as one HTML block. It opens with the change between first and
 * latest when there is one, then describes the latest in sentences, lists all check-ups in a
 * table, and breaks the latest down by mood. The table of mix-ups pools every check-up and sits in
 * a screen-only container. The helpers return complete fragments that are joined in reading order.
 */
#include "report/checkup_section.h"

#include <cstdio>

#include "report/korean_text.h"
#include "report/stats_text.h"

namespace report {

namespace {

// The text goes in as it stands, so anything that may hold markup characters must be escaped
// before it gets here, as the mood labels are.
std::string cell(const std::string& text) { return "<td>" + text + "</td>"; }

// A missing share shows as a dash, which keeps "no data" apart from a real 0.00.
std::string share_text(const std::optional<double>& share) {
    if (!share) return "—";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", *share);
    return text;
}

std::string checkups_table(const PersonFigures& p) {
    std::string html = "<table><thead><tr><th>확인한 날</th><th>맞힌 문제</th><th>익힌 사람 얼굴</th><th>처음 보는 "
                       "사람 얼굴</th><th>짐작으로 이만큼 맞힐 가능성</th></tr></thead><tbody>";
    for (const CheckupFigure& c : p.checkups) {
        html += "<tr>" + cell(date_text(c.started_at.date) + (c.completed ? "" : " (중간에 멈춤)")) +
                cell(std::to_string(c.correct) + "/" + std::to_string(c.answers) + " (" + percent_text(c.percent) +
                     ")") +
                cell(percent_text(c.trained_percent)) + cell(percent_text(c.untrained_percent)) +
                cell(c.p_chance ? p_text(*c.p_chance) : "—") + "</tr>";
    }
    return html + "</tbody></table>";
}

std::string moods_table(const CheckupFigure& c, const Vocabulary& vocabulary) {
    std::string html = "<table><thead><tr><th>마음</th><th>나온 얼굴</th><th>맞힘</th><th>그 답을 고른 수</th><th>맞힌 "
                       "비율</th><th>비편향 적중률</th></tr></thead><tbody>";
    // Row m pairs the vocabulary's label with the figure at the same position, so both must keep
    // the same order. Stopping at the shorter one avoids reading past either.
    for (std::size_t m = 0; m < vocabulary.moods.size() && m < c.per_mood.size(); ++m) {
        const MoodHits& mood = c.per_mood[m];
        html += "<tr><th>" + html_escape(vocabulary.moods[m].label) + "</th>" + cell(std::to_string(mood.shown)) +
                cell(std::to_string(mood.hits)) + cell(std::to_string(mood.chosen)) +
                cell(share_text(mood.hit_rate())) + cell(share_text(mood.hu())) + "</tr>";
    }
    return html + "</tbody></table>";
}

// Every check-up's answers together: which mood was taken for which.
std::string confusion_table(const PersonFigures& p, const Vocabulary& vocabulary) {
    const std::size_t n = vocabulary.moods.size();
    std::vector<std::vector<long long>> counts(n, std::vector<long long>(n, 0));
    for (const CheckupFigure& c : p.checkups) {
        for (const CheckupAnswer& a : c.faces) {
            // The raw answers can still hold mood numbers that the check-up's own counts left out,
            // so the range is tested again before indexing.
            if (a.shown < n && a.chosen < n) counts[a.shown][a.chosen] += 1;
        }
    }
    std::string html = "<table><thead><tr><th>보인 마음 ＼ 고른 답</th>";
    for (const Term& t : vocabulary.moods) html += "<th>" + html_escape(t.label) + "</th>";
    html += "</tr></thead><tbody>";
    for (std::size_t shown = 0; shown < n; ++shown) {
        html += "<tr><th>" + html_escape(vocabulary.moods[shown].label) + "</th>";
        for (std::size_t chosen = 0; chosen < n; ++chosen) {
            const long long count = counts[shown][chosen];
            // The diagonal holds right answers and is marked even at zero. Elsewhere only real
            // mix-ups are marked, so empty cells stay plain.
            const char* kind = shown == chosen ? " class=\"same\"" : (count > 0 ? " class=\"mixed\"" : "");
            html += "<td" + std::string(kind) + ">" + std::to_string(count) + "</td>";
        }
        html += "</tr>";
    }
    return html + "</tbody></table>";
}

}  // namespace

std::string checkups_part(const PersonFigures& p, const Vocabulary& vocabulary) {
    if (p.checkups.empty()) return "";
    // Taking the last entry as the latest relies on the check-ups being in time order; the early
    // return makes sure there is one.
    const CheckupFigure& latest = p.checkups.back();
    std::string html = "<div class=\"part\"><h3>표정 읽기 확인</h3>";
    // Absent with a single check-up, or when the first and latest share no face; the part then
    // starts with the latest result.
    if (p.checkup_change) {
        html += "<p class=\"plain\">" + checkup_change_sentence(*p.checkup_change) + "</p><p class=\"note\">" +
                checkup_change_figures(*p.checkup_change) + "</p>";
    }
    html += "<p class=\"plain\">" + date_text(latest.started_at.date) + " 확인에서 " + checkup_sentence(latest) +
            "</p><p class=\"note\">" + checkup_figures_text(latest) + "</p>" + checkups_table(p) +
            "<p class=\"note\">확인은 훈련에 나오지 않는 얼굴로, 맞았는지 알려 주지 않고 매번 같은 순서로 합니다. "
            "‘처음 보는 사람 얼굴’도 잘 맞히시면 훈련이 다른 얼굴에도 옮아간 것입니다.</p>" +
            moods_table(latest, vocabulary) + "<div class=\"screen-only\">" + confusion_table(p, vocabulary) +
            "<p class=\"note\">모든 확인의 답을 모은 표입니다. 가로줄은 얼굴에 보인 마음, 세로줄은 고른 답입니다."
            "</p></div></div>";
    return html;
}

}  // namespace report
