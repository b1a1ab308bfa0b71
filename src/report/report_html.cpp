/*
 * Assembles the whole page as one string: header, overview table, a section for each person who
 * played, notes about rows left out, and the figures as JSON. report_html first makes a list of
 * anchors that runs parallel to the people; an empty anchor means no section. The overview and the
 * loop over sections both read that list, so a link and its target appear together or not at all.
 */
#include "report/report_html.h"

#include <algorithm>

#include "report/person_section.h"
#include "report/report_style.h"
#include "report/summary_json.h"

namespace report {

namespace {

std::string change_cell(const PersonFigures& p) {
    if (!p.change) return "<td class=\"quiet\">견줄 기록 없음</td>";
    return "<td>" + change_words(p.change->points) + "</td>";
}

// One line of the overview: the person's name (a link to their section,
// when they played in the period) and their figures.
std::string overview_row(const PersonFigures& p, std::string_view anchor) {
    // Escaped before the link is put around it; the other way round the link's own tags would show
    // as text.
    std::string name = html_escape(display_name(p));
    if (!anchor.empty()) name = "<a href=\"#" + html_escape(anchor) + "\">" + name + "</a>";
    const std::string last = p.last_played ? date_text(p.last_played->date) : "—";
    // Someone without sessions or answers keeps a line, so that nobody known drops out of the
    // list. One cell spans the three columns of figures, which keeps the row at six columns, and
    // the last day played is still given when there is one.
    if (p.sessions == 0 && p.answer_rows == 0) {
        return "<tr><td>" + name + "</td><td class=\"quiet\" colspan=\"3\">이 기간에는 하지 않으셨습니다</td><td>" + last +
               "</td><td class=\"quiet\">—</td></tr>";
    }
    return "<tr><td>" + name + "</td><td>" + number_text(p.sessions) + "번<br><span class=\"note\">끝까지 " +
           number_text(p.completed) + "번</span></td><td>" + number_text(p.answers) + "개</td><td>" +
           percent_text(percent(p.correct, p.answers)) + "</td><td>" + last + "</td>" + change_cell(p) + "</tr>";
}

std::string_view change_note(PeriodChoice choice) {
    switch (choice) {
        case PeriodChoice::this_month: return "변화는 지난 달과 견준 것입니다.";
        case PeriodChoice::last_month: return "변화는 그 전 달과 견준 것입니다.";
        case PeriodChoice::all: break;
    }
    return "변화는 마지막으로 하신 달을 그 앞 달과 견준 것입니다.";
}

std::string overview(const Summary& s, const std::vector<std::string>& anchors) {
    std::string html = "<section class=\"overview\"><h2>한눈에 보기</h2><table class=\"people\"><thead><tr><th>이름</th>"
                       "<th>한 판</th><th>답한 문항</th><th>맞힌 비율</th><th>마지막으로 한 날</th><th>변화</th></tr>"
                       "</thead><tbody>";
    // Needs one anchor per person in the same order; a shorter list would be read past its end.
    for (std::size_t i = 0; i < s.people.size(); ++i) html += overview_row(s.people[i], anchors[i]);
    // For one person the total would only repeat the line above it.
    if (s.people.size() > 1) {
        const PersonFigures& all = s.everyone;
        html += "<tr class=\"total\"><th>모두 합쳐</th><td>" + number_text(all.sessions) + "번</td><td>" +
                number_text(all.answers) + "개</td><td>" + percent_text(percent(all.correct, all.answers)) +
                "</td><td>" + (all.last_played ? date_text(all.last_played->date) : "—") + "</td>" +
                change_cell(all) + "</tr>";
    }
    html += "</tbody></table><p class=\"note\">" + std::string(change_note(s.period.choice)) +
            " 뒤 단계일수록 어려워서, 같은 단계의 답끼리 견주었습니다.<span class=\"screen-only\"> 이름을 누르면 그분의 "
            "기록으로 갑니다.</span></p>";
    // Check-ups are looked for separately, so that a period holding only check-ups is not
    // described as having no records.
    const bool checkups = std::any_of(s.people.begin(), s.people.end(),
                                      [](const PersonFigures& p) { return !p.checkups.empty(); });
    if (!s.everyone.played() && !checkups) {
        html += "<p class=\"plain\">이 기간에는 기록이 없습니다. 다른 기간을 골라 보세요.</p>";
    }
    return html + "<p class=\"disclaimer\">" + std::string(NOT_A_DIAGNOSIS) + "</p></section>";
}

}  // namespace

std::string report_html(const Summary& s, const PageFacts& facts) {
    std::string html =
        "<!doctype html>\n<html lang=\"ko\"><head><meta charset=\"utf-8\">"
        // Nothing may run or be fetched: the page is made from files anyone could edit.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>온다리 훈련 기록</title><style>";
    html += report_style();
    // Landmarks: the title and the facts in the header, all else in main.
    html += "</style></head><body><header><h1>온다리 훈련 기록</h1><p class=\"facts\">기간: ";
    html += period_title(s.period.choice);
    if (s.span) html += " (" + range_text(*s.span) + ")";
    if (facts.generated_at) html += "<br>만든 때: " + time_text(*facts.generated_at);
    if (!facts.source.empty()) html += "<br>기록 파일이 있는 곳: " + html_escape(facts.source);
    html += "</p></header><main>";

    // Both tests are needed: people who are known but have no rows still get the overview instead
    // of the first-use message.
    const bool no_logs = s.empty() && s.people.empty();
    if (no_logs) {
        html += "<section><h2>아직 기록이 없습니다</h2><p class=\"empty\">게임을 한 판 하고 나면 여기에서 결과를 볼 수 "
                "있습니다.</p><p class=\"note\">한 판은 게임을 시작할 때부터 마지막 단계를 마치거나 중간에 그만둘 때까지입니다.</p></section>";
    } else {
        std::vector<std::string> anchors;
        for (std::size_t i = 0; i < s.people.size(); ++i) {
            // The number is the place in the list, not a count of those who played. If the second
            // of three did not play, the anchors are person-1, nothing and person-3.
            anchors.push_back(s.people[i].played() ? "person-" + std::to_string(i + 1) : std::string());
        }
        html += overview(s, anchors);
        for (std::size_t i = 0; i < s.people.size(); ++i) {
            if (!anchors[i].empty()) html += person_section(s.people[i], s, facts, anchors[i]);
        }
    }
    // Stands outside the branches above, so unreadable rows are reported even when the page has no
    // figures to show.
    if (s.rows_skipped > 0) {
        html += "<p class=\"note\">읽지 못한 줄이 " + number_text(s.rows_skipped) + "줄 있어 빼고 계산했습니다.</p>";
    }
    if (s.rows_waiting > 0) {
        html += "<p class=\"note\">기록 " + number_text(s.rows_waiting) +
                "개가 아직 기록 파일에 저장되지 않았습니다. 게임이 곧 저장합니다.</p>";
    }
    // Browsers decode no entities inside a script element, so the JSON is not passed through
    // html_escape. A closing script tag within it would end the element early, so summary_json
    // must not write one. The JSON type makes it data that is not run, in keeping with the page's
    // policy.
    html += "</main><script type=\"application/json\" id=\"ondari-summary\">" + summary_json(s) + "</script>";
    html += "</body></html>\n";
    return html;
}

}  // namespace report
