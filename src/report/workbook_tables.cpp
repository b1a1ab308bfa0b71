/*
 * Lays out the report's figures as spreadsheet tables, each a head of columns and rows of cells
 * matched to it by position alone. The tables of people and check-ups read the finished Summary,
 * while the table of games asks the Tally for its sessions and picks those of the period itself.
 * Single answers have no table here: their head and their cells are made apart, so that a caller
 * can write row after row. A column added to a head needs its cell at the same place in the row.
 */
#include "report/workbook_tables.h"

#include <algorithm>
#include <cmath>

#include "report/summary_json.h"

namespace report {

namespace {

// A figure that is absent gives an empty cell, so it can't be mistaken for a measured 0.
Cell number(const std::optional<int>& v) { return v ? Cell(static_cast<double>(*v)) : Cell(); }
Cell number(const std::optional<double>& v) { return v ? Cell(*v) : Cell(); }
// A double holds whole numbers exactly up to 2^53, far beyond these counts.
Cell whole(long long v) { return static_cast<double>(v); }
// Intervals in percent, rounded as the summary rounds them.
Cell percent_bound(const std::optional<Interval>& interval, bool high) {
    // No interval leaves the cell empty. A bound of 0.65432 becomes 654.32, rounds to 654 and is
    // written as 65.4.
    if (!interval) return {};
    return std::round(1000 * (high ? interval->high : interval->low)) / 10;
}

// Two columns a mood, in the vocabulary's order. person_row adds its pairs in the order of
// per_mood, so both must list the same moods alike, or a figure lands under another mood's
// heading.
void mood_columns(std::vector<SheetColumn>& columns, const Vocabulary& vocabulary) {
    for (const Term& mood : vocabulary.moods) {
        columns.push_back({mood.label + " 맞힌 비율(%)", CellFormat::whole, 14});
        columns.push_back({mood.label + " 비편향 적중률(Hu)", CellFormat::thousandth, 14});
    }
}

// Fifteen fixed cells in the order of people_table's head, then two for each mood. The name is
// passed in because the row for everyone has a label instead of a person's name. Played time turns
// from seconds into minutes with its fraction kept: 90 becomes 1.5.
std::vector<Cell> person_row(const PersonFigures& p, std::string name) {
    std::vector<Cell> row{std::move(name),
                          whole(p.sessions),
                          whole(p.completed),
                          whole(p.stopped),
                          whole(p.answers),
                          whole(p.correct),
                          number(percent(p.correct, p.answers)),
                          static_cast<double>(p.seconds_played) / 60,
                          p.last_played ? Cell(p.last_played->date) : Cell(),
                          whole(p.answer_share.answers),
                          whole(p.answer_share.correct),
                          percent_bound(p.answer_share.ci95, false),
                          percent_bound(p.answer_share.ci95, true),
                          number(p.answer_share.p_chance),
                          number(p.chance_percent)};
    for (const MoodFigure& mood : p.per_mood) {
        row.push_back(number(percent(mood.correct, mood.answers)));
        row.push_back(number(mood.hu));
    }
    return row;
}

}  // namespace

// The tally keeps guests under an empty name; every sheet passes names through here, so that
// guests read the same on all of them.
std::string sheet_name_of(std::string_view name) { return name.empty() ? std::string(GUEST_NAME) : std::string(name); }

SheetTable people_table(const Summary& s) {
    SheetTable t;
    t.head.name = "사람";
    t.head.columns = {{"이름", CellFormat::text, 16},
                      {"한 판", CellFormat::whole, 8},
                      {"끝까지 한 판", CellFormat::whole, 10},
                      {"중간에 멈춘 판", CellFormat::whole, 10},
                      {"답한 문항", CellFormat::whole, 10},
                      {"맞힌 문항", CellFormat::whole, 10},
                      {"맞힌 비율(%)", CellFormat::whole, 10},
                      {"훈련한 시간(분)", CellFormat::tenth, 12},
                      {"마지막으로 한 날", CellFormat::date, 14},
                      {"문항별 기록의 답", CellFormat::whole, 12},
                      {"그중 맞힌 답", CellFormat::whole, 12},
                      {"95% 신뢰구간 아래(%)", CellFormat::tenth, 14},
                      {"95% 신뢰구간 위(%)", CellFormat::tenth, 14},
                      {"짐작으로 이만큼 맞힐 확률", CellFormat::general, 16},
                      {"짐작으로 맞는 비율(%)", CellFormat::whole, 14}};
    // Must follow the fixed columns, as person_row puts the mood cells last.
    mood_columns(t.head.columns, s.vocabulary);
    for (const PersonFigures& p : s.people) t.rows.push_back(person_row(p, sheet_name_of(p.name)));
    // Taken from its own figures, since shares can't be averaged from the rows above: 1 of 2 and 9
    // of 10 make 10 of 12, about 83%, not 70%.
    t.rows.push_back(person_row(s.everyone, "모두"));
    return t;
}

// One row a game, oldest first. Check-ups matched to their session row are already left out by
// Tally::sessions.
SheetTable sessions_table(const Tally& tally) {
    SheetTable t;
    t.head.name = "한 판";
    t.head.columns = {{"이름", CellFormat::text, 16},       {"시작한 때", CellFormat::date_time, 20},
                      {"끝난 때", CellFormat::date_time, 20}, {"어떻게 끝났나", CellFormat::text, 12},
                      {"걸린 시간(초)", CellFormat::whole, 12}, {"답한 문항", CellFormat::whole, 10},
                      {"맞힌 문항", CellFormat::whole, 10},    {"맞힌 비율(%)", CellFormat::whole, 10}};
    std::vector<StoredSession> sessions = tally.sessions();
    // Stable, so that games begun in the same second keep the order in which sessions() matched
    // them.
    std::stable_sort(sessions.begin(), sessions.end(), [](const StoredSession& a, const StoredSession& b) {
        return a.row.started_at.key() < b.row.started_at.key();
    });
    for (const StoredSession& s : sessions) {
        // sessions() returns games of every date. The start decides: a game that runs past
        // midnight belongs to the day it began.
        if (!tally.period().contains(s.row.started_at.date)) continue;
        // From the session row's own counts, not the answer rows: 7 right and 3 wrong give 10
        // answers and 70%.
        const long long answers = s.row.correct + s.row.wrong;
        t.rows.push_back({sheet_name_of(tally.names()[static_cast<std::size_t>(s.person)]), s.row.started_at,
                          s.row.ended_at, std::string(s.row.completed ? "끝까지 함" : "중간에 멈춤"),
                          whole(s.row.duration_seconds), whole(answers), whole(s.row.correct),
                          number(percent(s.row.correct, answers))});
    }
    return t;
}

// One row a check-up, grouped by person; someone without any has no row, and there is no total.
// The period isn't tested here: whatever check-ups the summary holds are listed.
SheetTable checkups_table(const Summary& s) {
    SheetTable t;
    t.head.name = "확인";
    t.head.columns = {{"이름", CellFormat::text, 16},
                      {"시작한 때", CellFormat::date_time, 20},
                      {"어떻게 끝났나", CellFormat::text, 12},
                      {"답한 문항", CellFormat::whole, 10},
                      {"맞힌 문항", CellFormat::whole, 10},
                      {"맞힌 비율(%)", CellFormat::whole, 10},
                      {"95% 신뢰구간 아래(%)", CellFormat::tenth, 14},
                      {"95% 신뢰구간 위(%)", CellFormat::tenth, 14},
                      {"짐작으로 이만큼 맞힐 확률", CellFormat::general, 16},
                      {"익힌 사람 얼굴 맞힌 비율(%)", CellFormat::whole, 16},
                      {"처음 보는 사람 얼굴 맞힌 비율(%)", CellFormat::whole, 16}};
    for (const Term& mood : s.vocabulary.moods) {
        t.head.columns.push_back({mood.label + " 비편향 적중률(Hu)", CellFormat::thousandth, 14});
    }
    for (const PersonFigures& p : s.people) {
        for (const CheckupFigure& c : p.checkups) {
            std::vector<Cell> row{sheet_name_of(p.name),
                                  c.started_at,
                                  std::string(c.completed ? "끝까지 함" : "중간에 멈춤"),
                                  whole(c.answers),
                                  whole(c.correct),
                                  number(c.percent),
                                  percent_bound(c.ci95, false),
                                  percent_bound(c.ci95, true),
                                  number(c.p_chance),
                                  number(c.trained_percent),
                                  number(c.untrained_percent)};
            // Follows the eleven fixed cells; per_mood must run in the vocabulary's order to stand
            // under the right headings.
            for (const MoodHits& mood : c.per_mood) row.push_back(number(mood.hu()));
            t.rows.push_back(std::move(row));
        }
    }
    return t;
}

SheetHead answers_head() {
    return {"답",
            {{"이름", CellFormat::text, 16},
             {"한 판 시작한 때", CellFormat::date_time, 20},
             {"단계", CellFormat::whole, 8},
             {"문항", CellFormat::whole, 8},
             {"보인 마음", CellFormat::text, 10},
             {"고른 답", CellFormat::text, 10},
             {"보기 수", CellFormat::whole, 8},
             {"맞음(1) 틀림(0)", CellFormat::whole, 12},
             {"걸린 시간(초)", CellFormat::tenth, 12}}};
}

// Nine cells in the order of answers_head. The row's mood and chosen index the moods unchecked, so
// the vocabulary must be the one they were numbered by. Right answers are 1 and wrong ones 0, so a
// column's sum counts the right ones; 37 tenths become 3.7 seconds.
std::vector<Cell> answer_cells(const AnswerRow& row, std::string_view name, const Vocabulary& vocabulary) {
    return {sheet_name_of(name),
            row.started_at,
            static_cast<double>(row.level),
            static_cast<double>(row.question),
            vocabulary.moods[row.mood].label,
            vocabulary.moods[row.chosen].label,
            static_cast<double>(row.option_count),
            row.correct ? 1.0 : 0.0,
            static_cast<double>(row.tenths) / 10};
}

}  // namespace report
