#include "report/report_html.h"

#include <algorithm>
#include <cstdio>

#include "report/summary_json.h"

namespace report {

namespace {

// Korean particles follow the last syllable: 걱정으로, 바다로, 기차로 (ㄹ).
std::optional<int> final_consonant(std::string_view word) {
    if (word.size() < 3) return std::nullopt;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(word[word.size() - 3 + k]); };
    if ((b(0) & 0xF0) != 0xE0 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return std::nullopt;
    const int cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (cp < 0xAC00 || cp > 0xD7A3) return std::nullopt;
    return (cp - 0xAC00) % 28;
}

std::string direction_particle(std::string_view word) {
    const auto jong = final_consonant(word);
    if (!jong) return "(으)로";
    return (*jong == 0 || *jong == 8) ? "로" : "으로";
}

std::string quoted(std::string_view label) { return "‘" + html_escape(label) + "’"; }

std::string percent_text(long long part, long long whole) {
    const auto p = percent(part, whole);
    return p ? std::to_string(*p) + "%" : "—";
}

std::string tenths_text(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "초"; }

// 2025-03-14T10:02:05 as 2025-03-14 10:02; the date alone as 3/14.
std::string when_text(std::string_view iso) { return std::string(iso.substr(0, 10)) + " " + std::string(iso.substr(11, 5)); }
std::string day_text(std::string_view iso) {
    const int month = (iso[5] - '0') * 10 + (iso[6] - '0');
    const int day = (iso[8] - '0') * 10 + (iso[9] - '0');
    return std::to_string(month) + "/" + std::to_string(day);
}

std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

constexpr std::string_view STYLE = R"(
*{box-sizing:border-box}
html{background:#fcf9fd}
body{margin:0 auto;max-width:1040px;padding:32px 28px 64px;color:#342e36;background:#fcf9fd;
font-family:"Noto Sans CJK KR","Noto Sans KR","NanumGothic","Malgun Gothic","Apple SD Gothic Neo",sans-serif;
font-size:22px;line-height:1.5}
h1{font-size:40px;margin:0 0 4px;color:#926896}
h2{font-size:30px;margin:0 0 16px;color:#342e36;border-bottom:3px solid #c0a4c4;padding-bottom:6px}
p{margin:0 0 12px}
.facts{color:#706874;font-size:20px;margin-bottom:28px}
section{background:#fff;border:2px solid #c0a4c4;border-radius:20px;padding:24px 28px;margin:0 0 28px}
.cards{display:grid;grid-template-columns:repeat(3,1fr);gap:20px}
.card{border:2px solid #f0ecf2;border-radius:16px;padding:16px 20px;background:#fcf9fd}
.card .big{font-size:40px;font-weight:800;line-height:1.2}
.card .small{color:#706874;font-size:19px}
svg{display:block;width:100%;height:auto}
svg text{font-family:inherit;fill:#342e36}
table{border-collapse:collapse;width:100%;font-size:20px}
th,td{border:1px solid #c0a4c4;padding:8px 10px;text-align:center}
th{background:#f4ecf6;font-weight:700}
td.same{background:#dff1e6;font-weight:700}
td.mixed{background:#f9dede;font-weight:700}
.plain{font-size:24px;font-weight:700;margin-top:16px}
.note{color:#706874;font-size:19px}
.empty{font-size:28px}
@page{size:A4 portrait;margin:14mm}
@media print{
html,body{background:#fff}
body{max-width:none;padding:0;font-size:12pt}
h1{font-size:22pt}
h2{font-size:16pt}
section{border-width:1px;padding:10pt 12pt;margin:0 0 10pt;break-inside:avoid;page-break-inside:avoid}
.card .big{font-size:20pt}
.card .small,.note,.facts{font-size:10.5pt}
table{font-size:11pt}
.plain{font-size:13pt}
}
)";

// One value per row: the label, a bar to scale and its text.
struct Bar {
    std::string label;
    double value = 0;  // 0..scale; negative for no bar
    std::string text;
};

std::string bar_chart(const std::vector<Bar>& bars, double scale, std::string_view colour, std::string_view title) {
    const int row = 58, left = 150, width = 500;
    const int height = row * static_cast<int>(bars.size()) + 12;
    std::string svg = "<svg viewBox=\"0 0 900 " + std::to_string(height) + "\" role=\"img\" aria-label=\"" +
                      html_escape(title) + "\">";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const int y = 6 + row * static_cast<int>(i);
        svg += "<text x=\"" + std::to_string(left - 16) + "\" y=\"" + std::to_string(y + 34) +
               "\" text-anchor=\"end\" font-size=\"26\" font-weight=\"700\">" + html_escape(b.label) + "</text>";
        svg += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(y + 6) + "\" width=\"" +
               std::to_string(width) + "\" height=\"38\" rx=\"10\" fill=\"#f0ecf2\"/>";
        if (b.value >= 0 && scale > 0) {
            const double w = width * std::min(b.value, scale) / scale;
            if (w > 0) {
                svg += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(y + 6) + "\" width=\"" +
                       fixed(w) + "\" height=\"38\" rx=\"10\" fill=\"" + std::string(colour) + "\"/>";
            }
        }
        svg += "<text x=\"" + std::to_string(left + width + 16) + "\" y=\"" + std::to_string(y + 34) +
               "\" font-size=\"24\">" + html_escape(b.text) + "</text>";
    }
    svg += "</svg>";
    return svg;
}

std::string line_chart(const std::vector<SessionFigure>& sessions) {
    const int left = 80, right = 870, top = 24, bottom = 290;
    const double step = static_cast<double>(right - left) / static_cast<double>(sessions.size());
    const std::size_t label_every = std::max<std::size_t>(1, (sessions.size() + 11) / 12);
    std::string svg = "<svg viewBox=\"0 0 900 350\" role=\"img\" aria-label=\"회차별 맞힌 비율\">";
    for (int p = 0; p <= 100; p += 25) {
        const double y = bottom - (bottom - top) * p / 100.0;
        svg += "<line x1=\"" + std::to_string(left) + "\" x2=\"" + std::to_string(right) + "\" y1=\"" + fixed(y) +
               "\" y2=\"" + fixed(y) + "\" stroke=\"#e4dae6\" stroke-width=\"2\"/>";
        svg += "<text x=\"" + std::to_string(left - 12) + "\" y=\"" + fixed(y + 8) +
               "\" text-anchor=\"end\" font-size=\"22\">" + std::to_string(p) + "%</text>";
    }
    std::string points;
    std::string marks;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const SessionFigure& f = sessions[i];
        const double x = left + step * (static_cast<double>(i) + 0.5);
        if (i % label_every == 0) {
            svg += "<text x=\"" + fixed(x) + "\" y=\"" + std::to_string(bottom + 36) +
                   "\" text-anchor=\"middle\" font-size=\"22\">" + html_escape(day_text(f.started_at)) + "</text>";
        }
        const auto p = percent(f.correct, f.answers);
        if (!p) continue;
        const double y = bottom - (bottom - top) * *p / 100.0;
        points += fixed(x) + "," + fixed(y) + " ";
        marks += "<circle cx=\"" + fixed(x) + "\" cy=\"" + fixed(y) + "\" r=\"7\" fill=\"#926896\"/>";
        if (sessions.size() <= 12) {
            marks += "<text x=\"" + fixed(x) + "\" y=\"" + fixed(std::max(y - 14, 20.0)) +
                     "\" text-anchor=\"middle\" font-size=\"20\" font-weight=\"700\">" + std::to_string(*p) +
                     "%</text>";
        }
    }
    if (!points.empty()) {
        points.pop_back();
        svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"#926896\" stroke-width=\"4\"/>";
    }
    svg += marks + "</svg>";
    return svg;
}

std::string summary_section(const Summary& s) {
    std::string html = "<section><h2>한눈에 보기</h2><div class=\"cards\">";
    html += "<div class=\"card\"><div>한 판</div><div class=\"big\">" + std::to_string(s.sessions) +
            "번</div><div class=\"small\">끝까지 " + std::to_string(s.completed) + "번, 중간에 멈춤 " +
            std::to_string(s.stopped) + "번</div></div>";
    html += "<div class=\"card\"><div>맞힌 비율</div><div class=\"big\">" + percent_text(s.correct, s.answers) +
            "</div><div class=\"small\">답한 문항 " + std::to_string(s.answers) + "개 중 " +
            std::to_string(s.correct) + "개</div></div>";
    html += "<div class=\"card\"><div>훈련한 시간</div><div class=\"big\">" + duration_text(s.seconds_played) +
            "</div><div class=\"small\">모든 판을 더한 시간</div></div>";
    html += "</div></section>";
    return html;
}

std::string sessions_section(const Summary& s) {
    std::string html = "<section><h2>판마다 맞힌 비율</h2>";
    if (s.per_session.empty()) return html + "<p class=\"note\">아직 끝난 판이 없습니다.</p></section>";
    html += line_chart(s.per_session);
    html += "<p class=\"note\">왼쪽이 처음 한 판, 오른쪽이 가장 최근 판입니다. 날짜는 월/일입니다.</p></section>";
    return html;
}

std::string moods_section(const Summary& s) {
    const std::vector<Term>& moods = s.vocabulary.moods;
    std::string html = "<section><h2>마음별 맞힌 비율</h2>";
    std::vector<Bar> bars;
    for (std::size_t m = 0; m < moods.size(); ++m) {
        const MoodFigure& f = s.per_mood[m];
        const auto p = percent(f.correct, f.answers);
        bars.push_back({moods[m].label, p ? *p : -1.0,
                        p ? std::to_string(*p) + "% (" + std::to_string(f.correct) + "/" + std::to_string(f.answers) + ")"
                          : "아직 없음"});
    }
    html += bar_chart(bars, 100, "#49ab70", "마음별 맞힌 비율") + "</section>";
    return html;
}

std::string confusion_section(const Summary& s) {
    const std::vector<Term>& moods = s.vocabulary.moods;
    std::string html = "<section><h2>어떤 마음을 헷갈렸나요</h2><table><thead><tr><th>보인 마음 ＼ 고른 답</th>";
    for (const Term& t : moods) html += "<th>" + html_escape(t.label) + "</th>";
    html += "</tr></thead><tbody>";
    for (std::size_t shown = 0; shown < moods.size(); ++shown) {
        html += "<tr><th>" + html_escape(moods[shown].label) + "</th>";
        for (std::size_t chosen = 0; chosen < moods.size(); ++chosen) {
            const long long count = s.confusion[shown][chosen];
            const char* kind = shown == chosen ? " class=\"same\"" : (count > 0 ? " class=\"mixed\"" : "");
            html += "<td" + std::string(kind) + ">" + std::to_string(count) + "</td>";
        }
        html += "</tr>";
    }
    html += "</tbody></table>";
    html += "<p class=\"note\">줄은 얼굴에 보인 마음, 칸은 고른 답입니다. 초록 칸은 맞힌 수, 붉은 칸은 다른 마음으로 고른 수입니다.</p>";

    if (s.top_confusions.empty()) {
        html += "<p class=\"plain\">다른 마음으로 잘못 고른 답이 없습니다.</p>";
    } else {
        const auto phrase = [&moods](const Confusion& c) {
            const std::string& shown = moods[c.shown].label;
            const std::string& chosen = moods[c.chosen].label;
            return quoted(shown) + " 얼굴을 " + quoted(chosen) + direction_particle(chosen) + " 고른 것(" +
                   std::to_string(c.count) + "번)";
        };
        html += "<p class=\"plain\">가장 많이 헷갈린 것은 " + phrase(s.top_confusions[0]) + "입니다.";
        if (s.top_confusions.size() > 1) {
            html += " 그다음은 ";
            for (std::size_t i = 1; i < s.top_confusions.size(); ++i) {
                if (i > 1) html += ", ";
                html += phrase(s.top_confusions[i]);
            }
            html += "입니다.";
        }
        html += "</p>";
    }
    return html + "</section>";
}

std::string times_section(const Summary& s) {
    const std::vector<Term>& moods = s.vocabulary.moods;
    int longest = 0;
    for (const MoodFigure& f : s.per_mood) longest = std::max(longest, f.median_tenths.value_or(0));
    std::vector<Bar> bars;
    for (std::size_t m = 0; m < moods.size(); ++m) {
        const auto t = s.per_mood[m].median_tenths;
        bars.push_back({moods[m].label, t ? *t : -1.0, t ? tenths_text(*t) : "아직 없음"});
    }
    return "<section><h2>마음별 답하는 데 걸린 시간 (가운데값)</h2>" +
           bar_chart(bars, std::max(longest, 1), "#f8bc60", "마음별 답하는 데 걸린 시간") +
           "<p class=\"note\">얼굴이 나온 때부터 답을 고를 때까지의 시간입니다. 가운데값은 걸린 시간을 줄 세웠을 때 한가운데 값으로, 유난히 길었던 한 번에 흔들리지 않습니다.</p></section>";
}

std::string levels_section(const Summary& s) {
    std::string html = "<section><h2>판마다 가장 높이 간 단계</h2>";
    if (s.per_session.empty()) return html + "<p class=\"note\">아직 끝난 판이 없습니다.</p></section>";
    html += "<table><thead><tr><th>시작한 때</th><th>어떻게 끝났나</th><th>맞힌 비율</th><th>가장 높이 간 단계</th></tr></thead><tbody>";
    for (const SessionFigure& f : s.per_session) {
        html += "<tr><td>" + html_escape(when_text(f.started_at)) + "</td><td>" +
                (f.status == "completed" ? "끝까지 함" : "중간에 멈춤") + "</td><td>" +
                percent_text(f.correct, f.answers) + " (" + std::to_string(f.correct) + "/" +
                std::to_string(f.answers) + ")</td><td>" +
                (f.highest_level ? std::to_string(*f.highest_level) + "단계" : "—") + "</td></tr>";
    }
    html += "</tbody></table><p class=\"note\">한 게임은 20단계입니다. ‘—’는 문항별 기록이 없는 판입니다.</p></section>";
    return html;
}

}  // namespace

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string duration_text(long long seconds) {
    seconds = std::max(0LL, seconds);
    const long long h = seconds / 3600, m = seconds % 3600 / 60, sec = seconds % 60;
    if (h > 0) return std::to_string(h) + "시간 " + std::to_string(m) + "분";
    if (m > 0) return std::to_string(m) + "분 " + std::to_string(sec) + "초";
    return std::to_string(sec) + "초";
}

std::string report_html(const Summary& s, const PageFacts& facts) {
    std::string html =
        "<!doctype html>\n<html lang=\"ko\"><head><meta charset=\"utf-8\">"
        // Nothing may run or be fetched: the page is made from files anyone could edit.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>온다리 훈련 기록</title><style>";
    html += STYLE;
    html += "</style></head><body><h1>온다리 훈련 기록</h1><p class=\"facts\">";
    html += "만든 때: " + html_escape(facts.generated_at);
    if (!facts.source.empty()) html += "<br>기록 파일이 있는 곳: " + html_escape(facts.source);
    html += "</p>";

    if (s.empty()) {
        html += "<section><h2>아직 기록이 없습니다</h2><p class=\"empty\">게임을 한 판 하고 나면 여기에서 결과를 볼 수 "
                "있습니다.</p><p class=\"note\">한 판은 게임을 시작할 때부터 마지막 단계를 마치거나 중간에 그만둘 때까지입니다.</p></section>";
    } else {
        html += summary_section(s);
        html += sessions_section(s);
        if (s.answer_rows == 0) {
            html += "<section><h2>마음별 결과</h2><p class=\"note\">문항별 답 기록이 아직 없습니다. 다음 판부터 마음별 "
                    "결과가 여기에 나옵니다.</p></section>";
        } else {
            html += moods_section(s);
            html += confusion_section(s);
            html += times_section(s);
        }
        html += levels_section(s);
    }
    if (s.rows_skipped > 0) {
        html += "<p class=\"note\">읽지 못한 줄이 " + std::to_string(s.rows_skipped) +
                "줄 있어 빼고 계산했습니다 (" + std::to_string(s.rows_skipped) + " rows could not be read).</p>";
    }
    if (s.rows_waiting > 0) {
        html += "<p class=\"note\">기록 " + std::to_string(s.rows_waiting) +
                "개가 아직 기록 파일에 저장되지 않았습니다. 게임이 곧 저장합니다 (rows not stored yet: " +
                std::to_string(s.rows_waiting) + ").</p>";
    }
    html += "<script type=\"application/json\" id=\"ondari-summary\">" + summary_json(s) + "</script>";
    html += "</body></html>\n";
    return html;
}

}  // namespace report
