/*
 * Builds the HTML for one person's face strengths: a table of where each mood stands, an SVG line
 * chart and a table of the periods. strength_part() checks that there is something to show and
 * joins the pieces; course_chart() draws its lines from the same periods as the second table.
 * Moods are matched with their figures by index, and the rest mood is passed over in tables and
 * chart alike.
 */
#include "report/strength_section.h"

#include <algorithm>
#include <vector>

#include "report/korean_text.h"

namespace report {

namespace {

// One colour per mood line, told apart also by their labels at the end.
constexpr std::string_view LINE_COLOURS[] = {"#926896", "#c9761c", "#49ab70", "#3b78b5", "#b5473b", "#6b6b6b"};

// Puts the text in unescaped, so callers may pass only figures and fixed words.
std::string cell(const std::string& text) { return "<td>" + text + "</td>"; }

std::string period_label(Date first_day, bool weekly) {
    return weekly ? date_text(first_day) + "부터 한 주" : month_text(first_day);
}

std::string share_text(const Count& count) {
    // Without answers there is nothing to divide by, and 0% would read as all wrong.
    if (count.answers == 0) return "—";
    return percent_text(percent(count.correct, count.answers)) + " (" + std::to_string(count.correct) + "/" +
           std::to_string(count.answers) + ")";
}

// Strength over the periods, one line per mood; 100 % at the top, so that a
// line going down is a resident reading fainter faces.
std::string course_chart(const PersonStrengths& s, const Vocabulary& vocabulary, bool weekly) {
    // This leaves a plot of 520 by 230 units: the wide right margin holds the mood names, the left
    // one the percentages.
    constexpr int WIDTH = 720, HEIGHT = 300, LEFT = 70, RIGHT = 130, TOP = 20, BOTTOM = 50;
    const double plot_width = WIDTH - LEFT - RIGHT;
    const double plot_height = HEIGHT - TOP - BOTTOM;
    const std::size_t n = s.periods.size();
    // Three periods land at 70, 330 and 590. A single one goes to the middle, which also avoids
    // dividing by n - 1 = 0.
    const auto x_of = [&](std::size_t i) { return LEFT + (n < 2 ? plot_width / 2 : plot_width * i / (n - 1)); };
    // SVG's y grows downwards, so 100 lies at 20, 50 at 135 and 10 at 227.
    const auto y_of = [&](int strength) { return TOP + plot_height * (100 - strength) / 100.0; };
    std::string svg = "<svg viewBox=\"0 0 " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) +
                      "\" role=\"img\" aria-label=\"표정 세기의 흐름: 낮을수록 옅은 표정까지 알아보십니다\">";
    for (const int grid : {100, 50, 10}) {
        const std::string y = std::to_string(static_cast<int>(y_of(grid)));
        svg += "<line x1=\"" + std::to_string(LEFT) + "\" y1=\"" + y + "\" x2=\"" +
               std::to_string(WIDTH - RIGHT) + "\" y2=\"" + y + "\" stroke=\"#ddd\"/>";
        svg += "<text x=\"" + std::to_string(LEFT - 10) + "\" y=\"" + y + "\" text-anchor=\"end\" font-size=\"16\">" +
               std::to_string(grid) + "%</text>";
    }
    // Only the first period is named under the plot; the table after the chart names them all.
    if (n > 0) {
        svg += "<text x=\"" + std::to_string(LEFT) + "\" y=\"" + std::to_string(HEIGHT - 15) + "\" font-size=\"16\">" +
               html_escape(period_label(s.periods.front().first_day, weekly)) + "</text>";
    }
    // Each line's name stands at its end; names of lines that end close
    // together are spread apart (in order of height) so that none covers another.
    struct EndLabel {
        double y;
        std::string_view colour;
        std::string text;
    };
    std::vector<EndLabel> labels;
    std::size_t colour = 0;
    for (std::size_t m = 0; m < vocabulary.moods.size(); ++m) {
        if (vocabulary.moods[m].key == vocabulary.rest_mood) continue;
        // The colour advances only for moods that keep a staircase, and starts over after the
        // sixth.
        const std::string_view stroke = LINE_COLOURS[colour++ % std::size(LINE_COLOURS)];
        std::string points;
        for (std::size_t i = 0; i < n; ++i) {
            // A period without a figure for this mood is left out, and the line joins its
            // neighbours directly.
            if (m >= s.periods[i].strength.size()) continue;
            points += std::to_string(static_cast<int>(x_of(i))) + "," +
                      std::to_string(static_cast<int>(y_of(s.periods[i].strength[m]))) + " ";
        }
        if (points.empty()) continue;
        svg += "<polyline fill=\"none\" stroke-width=\"4\" stroke=\"" + std::string(stroke) + "\" points=\"" + points +
               "\"/>";
        // The replay stores the current strengths in the last period as well, so a name placed by
        // them meets the end of its line.
        const int last = m < s.current.size() ? s.current[m] : 100;
        // The 5 units lower the baseline so that the text sits about level with the line. The
        // label is escaped here and goes into the SVG as it is below.
        labels.push_back({y_of(last) + 5, stroke, html_escape(vocabulary.moods[m].label)});
    }
    constexpr double LABEL_STEP = 26;  // the height of a 16-unit line of Korean, with a gap
    std::stable_sort(labels.begin(), labels.end(), [](const EndLabel& a, const EndLabel& b) { return a.y < b.y; });
    // Works down from the top and measures each name against the one above after that has moved:
    // 25, 25 and 48 become 25, 51 and 77. This relies on the sorting just before.
    for (std::size_t i = 1; i < labels.size(); ++i) labels[i].y = std::max(labels[i].y, labels[i - 1].y + LABEL_STEP);
    // Pushed below the chart's foot, the whole column moves up again.
    const double lowest = HEIGHT - 5.0;
    // Four names that all start at 232 spread down to 310, which is 15 below the limit of 295, so
    // every name moves up by 15 and the gaps stay.
    if (!labels.empty() && labels.back().y > lowest) {
        const double up = labels.back().y - lowest;
        for (EndLabel& label : labels) label.y -= up;
    }
    for (const EndLabel& label : labels) {
        svg += "<text x=\"" + std::to_string(WIDTH - RIGHT + 10) + "\" y=\"" + std::to_string(static_cast<int>(label.y)) +
               "\" font-size=\"16\" fill=\"" + std::string(label.colour) + "\">" + label.text + "</text>";
    }
    return svg + "</svg>";
}

}  // namespace

std::string strength_part(const PersonFigures& p, const Vocabulary& vocabulary) {
    if (p.guest() || !p.strength || p.strength->periods.empty()) return {};
    const PersonStrengths& s = *p.strength;
    std::string html = "<h3>이만큼 옅은 표정까지 알아보십니다</h3><p>100%는 온전한 표정이고, 숫자가 낮을수록 더 옅은 "
                       "표정까지 알아보신다는 뜻입니다(낮을수록 좋습니다). 세 번 잇달아 맞히시면 그 마음의 얼굴이 "
                       "10만큼 옅어지고, 틀리시면 10만큼 짙어집니다.</p>";
    html += "<table><thead><tr><th>마음</th><th>지금 세기</th><th>마지막 " + std::string(p.weekly ? "주" : "달") +
            "에 맞힌 비율</th></tr></thead><tbody>";
    // The check at the top has made sure of at least one period, which back() needs.
    const StrengthPeriod& last = s.periods.back();
    for (std::size_t m = 0; m < vocabulary.moods.size() && m < s.current.size(); ++m) {
        if (vocabulary.moods[m].key == vocabulary.rest_mood) continue;
        html += "<tr><th>" + html_escape(vocabulary.moods[m].label) + "</th>" +
                cell(std::to_string(s.current[m]) + "%") + cell(m < last.answers.size() ? share_text(last.answers[m]) : "—") + "</tr>";
    }
    html += "</tbody></table>";
    html += "<p>" + std::string(p.weekly ? "주마다" : "달마다") +
            " 세기의 흐름입니다. 선이 내려갈수록 더 옅은 표정까지 알아보십니다.</p>";
    html += course_chart(s, vocabulary, p.weekly);
    html += "<table><thead><tr><th>" + std::string(p.weekly ? "주" : "달") + "</th>";
    // These headings and the cells of the rows below pass over the same mood in the same order,
    // which keeps the columns aligned.
    for (const Term& t : vocabulary.moods) {
        if (t.key != vocabulary.rest_mood) html += "<th>" + html_escape(t.label) + "</th>";
    }
    html += "</tr></thead><tbody>";
    for (const StrengthPeriod& period : s.periods) {
        html += "<tr><th>" + html_escape(period_label(period.first_day, p.weekly)) + "</th>";
        for (std::size_t m = 0; m < vocabulary.moods.size(); ++m) {
            if (vocabulary.moods[m].key == vocabulary.rest_mood) continue;
            // A missing figure still fills its cell, or the later moods would slip one column to
            // the left.
            const std::string strength = m < period.strength.size() ? std::to_string(period.strength[m]) + "%" : "—";
            html += cell(strength + (m < period.answers.size() ? " · 맞힘 " + share_text(period.answers[m]) : ""));
        }
        html += "</tr>";
    }
    return html + "</tbody></table>";
}

}  // namespace report
