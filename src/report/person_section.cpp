/*
 * Builds the HTML of one person's section from figures that were counted beforehand. Small helpers
 * each return a finished fragment, and person_section joins them in page order, leaving out the
 * parts that have no sessions or answers to show. The helpers share no state: what they need comes
 * in through PersonFigures, the summary and the vocabulary. Ratios go through percent, whose empty
 * result travels on to the charts and texts as "no value" instead of turning into 0%. Sentences
 * are assembled from pieces, with the Korean particles chosen to fit the word before them.
 */
#include "report/person_section.h"

#include <algorithm>

#include "report/charts.h"
#include "report/checkup_section.h"
#include "report/strength_section.h"
#include "report/stats_section.h"
#include "report/summary_json.h"

namespace report {

namespace {

// Escapes the label itself, so it must be given the raw text; an already escaped label would be
// escaped twice.
std::string quoted(std::string_view label) { return "‘" + html_escape(label) + "’"; }

std::string count_text(long long count, std::string_view unit) { return number_text(count) + std::string(unit); }

// "지난 달", "그 전 달": the period the chosen one is compared with.
std::string_view before_title(PeriodChoice choice) {
    // When last month is itself the period shown, the month before it needs another name than "지난
    // 달".
    return choice == PeriodChoice::last_month ? "그 전 달" : "지난 달";
}

// All three texts go into the page as they stand, so a caller has to pass finished HTML.
std::string card(std::string_view title, const std::string& big, const std::string& small) {
    return "<div class=\"card\"><div>" + std::string(title) + "</div><div class=\"big\">" + big +
           "</div><div class=\"small\">" + small + "</div></div>";
}

std::string cards(const PersonFigures& p) {
    std::string html = "<div class=\"cards\">";
    html += card("한 판", count_text(p.sessions, "번"),
                 "끝까지 " + count_text(p.completed, "번") + ", 중간에 멈춤 " + count_text(p.stopped, "번"));
    html += card("맞힌 비율", percent_text(percent(p.correct, p.answers)),
                 "답한 문항 " + count_text(p.answers, "개") + " 중 " + count_text(p.correct, "개"));
    html += card("훈련한 시간", duration_text(p.seconds_played),
                 p.last_played ? "마지막으로 한 날: " + date_text(p.last_played->date) : std::string("모든 판을 더한 시간"));
    return html + "</div>";
}

std::string chance_sentence(int chance) {
    return "<p class=\"plain\">짐작으로만 골라도 약 " + std::to_string(chance) +
           "%는 맞습니다. 보기가 3개면 3번에 1번, 4개면 4번에 1번꼴로 맞기 때문입니다. 그래프의 회색 점선이 이 "
           "높이이고, 맞힌 비율이 이보다 뚜렷이 높아야 얼굴을 보고 마음을 알아본 것입니다.</p>";
}

std::string legend_key(std::string_view kind, std::string_view text) {
    return "<span><i class=\"key " + std::string(kind) + "\"></i>" + std::string(text) + "</span>";
}

std::string progress_part(const PersonFigures& p) {
    std::vector<ProgressPoint> points;
    for (const PointFigure& point : p.points) {
        // Stopped sessions have no counts of their own and are found by subtraction. With 50
        // answers and 40 right, of which completed sessions gave 30 answers and 27 right, the
        // point shows 27/30 = 90% for completed and 13/20 = 65% for stopped.
        points.push_back({p.weekly ? week_label(point.range.from) : month_label(point.range.from), point.range.from.year,
                          percent(point.completed_correct, point.completed_answers),
                          percent(point.correct - point.completed_correct, point.answers - point.completed_answers)});
    }
    const std::string title = p.weekly ? "주마다 맞힌 비율" : "달마다 맞힌 비율";
    // Printed across the page, so that its axis and values read at 8 pt and more.
    return "<div class=\"part wide\"><h3>" + title + "</h3>" + progress_chart(points, p.chance_percent, title) +
           "<p class=\"legend\">" + legend_key("completed", "끝까지 한 판") + legend_key("stopped", "중간에 멈춘 판") +
           legend_key("chance", "짐작으로 맞는 비율") +
           "</p><p class=\"note\">중간에 멈춘 판은 푼 단계가 적어 끝까지 한 판과 따로 그렸습니다. 단계마다 어렵기가 "
           "다르니 ‘단계별 맞힌 비율’도 함께 보세요." +
           (points.size() > MOST_LABELLED_POINTS ? " 점이 많아 값은 아래 표에 적었습니다." : "") + "</p></div>";
}

std::string level_part(const PersonFigures& p, const Summary& s) {
    std::vector<LevelColumn> columns;
    bool any_before = false;
    for (const LevelFigure& level : p.per_level) {
        // A level without answers in this period borrows its earlier counts, but only for the
        // chance line, so that an earlier mark still has a guessing height beside it. The two
        // ratios below keep to their own periods.
        const Count& known = level.now.answers > 0 ? level.now : level.before;
        LevelColumn column{percent(level.now.correct, level.now.answers),
                           percent(level.before.correct, level.before.answers), std::nullopt};
        // Count::chance is divided by the number of answers, so it has to be a sum over them: 2.5
        // over 10 answers gives 25%. The test keeps a level with no answers in either period from
        // dividing by zero; its chance stays empty.
        if (known.answers > 0) column.chance = 100.0 * known.chance / static_cast<double>(known.answers);
        any_before = any_before || column.before.has_value();
        columns.push_back(column);
    }
    std::string html = "<div class=\"part\"><h3>단계별 맞힌 비율</h3>" + level_chart(columns, "단계별 맞힌 비율") +
                       "<p class=\"legend\">" + legend_key("right", "이 기간");
    // The legend explains the earlier mark only when at least one level has an earlier ratio to
    // draw.
    if (any_before) html += legend_key("mark", std::string(before_title(s.period.choice)));
    html += legend_key("chance", "짐작으로 맞는 비율") +
            "</p><p class=\"note\">뒤 단계일수록 보기가 늘고 헷갈리기 쉬운 마음이 함께 나와 어렵습니다. 그래서 맞힌 "
            "비율은 같은 단계끼리 견주어 보아야 합니다.</p></div>";
    return html;
}

std::string moods_part(const PersonFigures& p, const Vocabulary& vocabulary) {
    std::vector<Bar> bars;
    for (std::size_t m = 0; m < vocabulary.moods.size(); ++m) {
        // per_mood is read with the vocabulary's index, so it must hold an entry for every mood,
        // in the same order.
        const MoodFigure& f = p.per_mood[m];
        const auto right = percent(f.correct, f.answers);
        // -1 marks a mood with no ratio, which keeps it apart from a real 0%, where answers were
        // given and none was right.
        bars.push_back({vocabulary.moods[m].label, right ? *right : -1.0,
                        right ? std::to_string(*right) + "% (" + number_text(f.correct) + "/" +
                                    number_text(f.answers) + ")"
                              : "아직 없음"});
    }
    // The scale is fixed at 100, not at the highest bar, so bars can be compared between people
    // and with the chance line.
    return "<div class=\"part\"><h3>마음별 맞힌 비율</h3>" +
           bar_chart(bars, 100, RIGHT_COLOUR, "마음별 맞힌 비율", p.chance_percent) + "</div>";
}

std::string mix_up(const Confusion& c, const Vocabulary& vocabulary) {
    // Kept unescaped because the object particle is chosen from the label itself; quoted would
    // hand it a closing quotation mark as the last character. The phrase returned is already
    // escaped and goes into the page directly.
    const std::string& chosen = vocabulary.moods[c.chosen].label;
    return quoted(vocabulary.moods[c.shown].label) + " 얼굴을 보고 " + quoted(chosen) + object_particle(chosen) +
           " 고른 때";
}

std::string confusion_part(const PersonFigures& p, const Vocabulary& vocabulary) {
    const std::vector<Term>& moods = vocabulary.moods;
    std::string html = "<div class=\"part\"><h3>자주 헷갈린 마음</h3>";
    if (p.top_confusions.empty()) {
        html += "<p class=\"plain\">다른 마음으로 잘못 고른 답이 없습니다.</p>";
    } else {
        // Those tied at the top are said together, never as a ranking.
        const std::vector<Confusion>& top = p.top_confusions;
        // The first entry always ties with itself, so counting starts at 1. The loop stops at the
        // first different count, which relies on top_confusions being sorted with the highest
        // count first. Counts 4, 4, 2 give tied = 2: two phrases share the top place and the third
        // follows as the next one.
        std::size_t tied = 1;
        while (tied < top.size() && top[tied].count == top[0].count) ++tied;
        std::string most;
        for (std::size_t i = 0; i < tied; ++i) {
            // Before the last tied phrase comes the word for "and", before the others a comma:
            // three tied phrases read "A, B와 C". The particle is chosen from the end of the text
            // joined so far.
            if (i > 0) most += i + 1 == tied ? with_particle(most) + " " : std::string(", ");
            most += mix_up(top[i], vocabulary);
        }
        // The subject particle can be a fixed "가" because each phrase from mix_up ends in "때",
        // which has no final consonant. Changing that ending means choosing the particle here too.
        html += "<p class=\"plain\">" + most + "가 " + (tied > 1 ? "똑같이 " : "") + count_text(top[0].count, "번") +
                "으로 가장 많았습니다.";
        for (std::size_t i = tied; i < top.size(); ++i) {
            html += i == tied ? " 그다음은 " : ", ";
            html += mix_up(top[i], vocabulary) + "(" + count_text(top[i].count, "번") + ")";
        }
        // Closes the second sentence, which the loop above opens only when something ranks below
        // the tied ones.
        if (top.size() > tied) html += "입니다.";
        html += "</p>";
    }
    // The table is added even when nothing was mixed up, since its diagonal still shows how many
    // answers were right.
    html += "<div class=\"screen-only\"><table><thead><tr><th>보인 마음 ＼ 고른 답</th>";
    for (const Term& t : moods) html += "<th>" + html_escape(t.label) + "</th>";
    html += "</tr></thead><tbody>";
    for (std::size_t shown = 0; shown < moods.size(); ++shown) {
        html += "<tr><th>" + html_escape(moods[shown].label) + "</th>";
        for (std::size_t chosen = 0; chosen < moods.size(); ++chosen) {
            const long long count = p.confusion[shown][chosen];
            // The diagonal is marked as right whatever its count. Off it, a cell is marked only
            // above zero, so empty mix-ups stay plain.
            const char* kind = shown == chosen ? " class=\"same\"" : (count > 0 ? " class=\"mixed\"" : "");
            html += "<td" + std::string(kind) + ">" + number_text(count) + "</td>";
        }
        html += "</tr>";
    }
    html += "</tbody></table><p class=\"note\">가로줄은 얼굴에 보인 마음, 세로줄은 고른 답입니다. 초록 칸은 맞힌 수, "
            "붉은 칸은 다른 마음으로 고른 수입니다.</p></div></div>";
    return html;
}

std::string times_part(const PersonFigures& p, const Vocabulary& vocabulary) {
    int longest = 0;
    // Moods without a median count as 0 here, so they never set the scale.
    for (const MoodFigure& f : p.per_mood) longest = std::max(longest, f.median_tenths.value_or(0));
    std::vector<Bar> bars;
    for (std::size_t m = 0; m < vocabulary.moods.size(); ++m) {
        const auto t = p.per_mood[m].median_tenths;
        bars.push_back({vocabulary.moods[m].label, t ? *t : -1.0, t ? tenths_text(*t) : "아직 없음"});
    }
    // With no median at all longest stays 0, and the floor of 1 gives the chart a scale that is
    // not zero.
    return "<div class=\"part screen-only\"><h3>마음별로 답하는 데 보통 걸린 시간(중앙값)</h3>" +
           bar_chart(bars, std::max(longest, 1), TIME_COLOUR, "마음별로 답하는 데 보통 걸린 시간") +
           "<p class=\"note\">얼굴이 나온 때부터 답을 고를 때까지의 시간입니다. 중앙값은 걸린 시간을 짧은 것부터 "
           "늘어놓았을 때 한가운데 값이라, 유난히 오래 걸린 한 번에 흔들리지 않습니다.</p></div>";
}

// "8단계까지", "6~8단계" (a game continued from level 6), "마친 단계 없음".
std::string finished_text(const std::optional<SessionLevels>& levels) {
    // No level record at all is shown as a dash, which the note under the table explains; it
    // differs from a session whose levels are known but none finished.
    if (!levels) return "—";
    // A session continued from level 6 and stopped there can carry finished = 5, which lies below
    // its first level. Without the second test it would read "6~5단계".
    if (levels->finished == 0 || levels->finished < levels->first) return "마친 단계 없음";
    if (levels->first <= 1) return std::to_string(levels->finished) + "단계까지";
    return std::to_string(levels->first) + "~" + std::to_string(levels->finished) + "단계";
}

// Every session of the period is summed up week by week or month by month
// below the latest ones when there is more than one week or month.
bool has_points_table(const PersonFigures& p) { return p.points.size() > 1 && p.sessions > 0; }

std::string sessions_part(const PersonFigures& p, std::string_view levels_note) {
    std::string html = "<div class=\"part screen-only\"><h3>판마다 마친 단계</h3>";
    // The note appears only when the list is shorter than the session count, for instance 20 rows
    // out of 35 sessions. Its pointer to the table below uses has_points_table, the same test by
    // which person_section adds that table, so the text cannot promise a table that is absent.
    if (static_cast<std::size_t>(p.sessions) > p.latest_sessions.size()) {
        html += "<p class=\"note\">이 기간의 " + count_text(p.sessions, "판") + " 가운데 최근 " +
                count_text(static_cast<long long>(p.latest_sessions.size()), "판") +
                "입니다." + (has_points_table(p) ? " 모든 판은 아래 표에 모아 두었습니다." : "") + "</p>";
    }
    html += "<table><thead><tr><th>시작한 때</th><th>어떻게 끝났나</th><th>마친 단계</th><th>맞힌 비율</th></tr></thead><tbody>";
    for (const SessionFigure& f : p.latest_sessions) {
        html += "<tr><td>" + time_text(f.started_at) + "</td><td>" + (f.completed ? "끝까지 함" : "중간에 멈춤") +
                "</td><td>" + finished_text(f.levels) + "</td><td>" + percent_text(percent(f.correct, f.answers)) +
                " (" + number_text(f.correct) + "/" + number_text(f.answers) + ")</td></tr>";
    }
    return html + "</tbody></table><p class=\"note\">" + std::string(levels_note) +
           " ‘—’는 문항별 답 기록이 없는 판입니다.</p></div>";
}

std::string points_part(const PersonFigures& p) {
    std::string rows;
    const auto share = [](long long part, long long whole) { return percent_text(percent(part, whole)); };
    for (const PointFigure& point : p.points) {
        // Weeks or months without a session get no row here, although progress_part still passes
        // them to the chart as points.
        if (point.sessions == 0) continue;
        rows += "<tr><td>" + (p.weekly ? range_text(point.range) : month_text(point.range.from)) + "</td><td>" +
                count_text(point.sessions, "번") + "</td><td>" + count_text(point.completed, "번") + "</td><td>" +
                count_text(point.sessions - point.completed, "번") + "</td><td>" + count_text(point.answers, "개") +
                "</td><td>" + share(point.correct, point.answers) + "</td><td>" +
                share(point.completed_correct, point.completed_answers) + "</td><td>" +
                share(point.correct - point.completed_correct, point.answers - point.completed_answers) + "</td></tr>";
    }
    // Printed too when the chart has too many points to write their values.
    const bool printed = p.points.size() > MOST_LABELLED_POINTS;
    // The limit is the one progress_part uses to say that the values stand in the table below.
    // Both must keep the same test, or the printed page would point to a table left off the paper.
    return std::string("<div class=\"part") + (printed ? "" : " screen-only") + "\"><h3>" +
           (p.weekly ? "주마다" : "달마다") +
           " 한 판과 맞힌 비율</h3><table><thead><tr><th>기간</th><th>한 판</th><th>끝까지</th><th>중간에 "
           "멈춤</th><th>답한 문항</th><th>맞힌 비율</th><th>끝까지 한 판의 맞힌 비율</th><th>중간에 멈춘 판의 맞힌 "
           "비율</th></tr></thead><tbody>" +
           rows + "</tbody></table></div>";
}

// Why a person's change cannot be given: never left unsaid.
std::string no_change_sentence(const PersonFigures& p, const Period& period) {
    // The reasons are tried from the broadest to the narrowest: no answers at all, then no chosen
    // month to compare with, then an earlier month with no answers, and last an earlier month
    // whose answers share no level with this period.
    if (p.answer_rows == 0) return "문항별 답 기록이 없어 변화를 견주지 못했습니다.";
    if (!period.before) {
        return "마지막으로 하신 달의 바로 앞 달에는 같은 단계의 답 기록이 없어 변화를 견주지 못했습니다.";
    }
    long long before = 0;
    // Adds up the earlier answers of every level, since only the total tells an empty month from
    // one with other levels.
    for (const LevelFigure& level : p.per_level) before += level.before.answers;
    const std::string month(before_title(period.choice));
    if (before == 0) return month + "에는 기록이 없어 변화를 견주지 못했습니다.";
    return month + "에는 같은 단계의 기록이 없어 변화를 견주지 못했습니다.";
}

std::string notes_box() {
    std::string html = "<div class=\"notes-box print-only\"><div>메모</div>";
    for (int i = 0; i < 5; ++i) html += "<div class=\"rule\"></div>";
    return html + "</div>";
}

}  // namespace

std::string display_name(const PersonFigures& person) {
    return person.guest() ? std::string(GUEST_NAME) : person.name;
}

std::string change_sentence(const Change& change) {
    const Date now = change.now.from, before = change.before.from;
    const std::string now_text = month_text(now);
    // The year is left out when both months share it: March 2025 is compared with "2월", but
    // January 2025 with December 2024 in full.
    const std::string before_text =
        now.year == before.year ? std::to_string(before.month) + "월" : month_text(before);
    // Ends with the earlier month and no particle, because the two sentences below need different
    // ones.
    const std::string start = "같은 단계끼리 견주면, " + now_text + topic_particle(now_text) + " " + before_text;
    // "…보다 높습니다", but "…과 같습니다": 보다 does not go with 같다.
    if (change.points == 0) return start + with_particle(before_text) + " 맞힌 비율이 같습니다.";
    // The number is written without its sign and the last word carries the direction: -5 becomes
    // "5%포인트" with "낮습니다".
    return start + "보다 맞힌 비율이 " + std::to_string(std::abs(change.points)) + "%포인트 " +
           (change.points > 0 ? "높습니다." : "낮습니다.");
}

std::string person_section(const PersonFigures& p, const Summary& s, const PageFacts& facts, std::string_view anchor) {
    const std::string levels_note = "한 게임은 " + std::to_string(s.vocabulary.levels) + "단계입니다.";
    std::string html = "<section class=\"person\" id=\"" + html_escape(anchor) + "\"><h2>" +
                       html_escape(display_name(p)) + "</h2><p class=\"facts\">기간: " +
                       std::string(period_title(s.period.choice));
    if (s.span) html += " (" + range_text(*s.span) + ")";
    if (facts.generated_at) html += "<br>만든 때: " + time_text(*facts.generated_at);
    html += "</p>" + cards(p);

    // Either the change or the reason for its absence is printed, so the reader is never left to
    // wonder.
    if (p.change) {
        html += "<p class=\"plain\">" + change_sentence(*p.change) + "</p>";
    } else {
        html += "<p class=\"note\">" + no_change_sentence(p, s.period) + "</p>";
    }
    if (p.chance_percent) html += chance_sentence(*p.chance_percent);
    html += share_paragraphs(p) + checkups_part(p, s.vocabulary) + strength_part(p, s.vocabulary);

    html += "<div class=\"parts\">";
    // Sessions and answers are tested separately, because they come from separate logs and either
    // may be there without the other. Answers alone still give the level and mood parts, while the
    // progress chart needs sessions as well.
    if (!p.points.empty() && p.sessions > 0) html += progress_part(p);
    if (p.answer_rows > 0) {
        html += level_part(p, s) + moods_part(p, s.vocabulary) + hu_part(p, s.vocabulary) +
                confusion_part(p, s.vocabulary) + times_part(p, s.vocabulary);
    } else {
        html += "<div class=\"part\"><p class=\"note\">문항별 답 기록이 아직 없습니다. 다음 판부터 단계별, 마음별 "
                "결과가 여기에 나옵니다.</p></div>";
    }
    html += "</div>";
    if (p.sessions > 0) html += sessions_part(p, levels_note);
    // Has to follow sessions_part, whose note says the table is below.
    if (has_points_table(p)) html += points_part(p);
    html += notes_box();
    html += "<p class=\"disclaimer\">" + std::string(NOT_A_DIAGNOSIS) + "</p></section>";
    return html;
}

}  // namespace report
