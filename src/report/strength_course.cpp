/*
 * Collects answer rows per person and later replays them through staircases to find each mood's
 * strength over time. add() only files rows away, in whatever order they come; replay() sorts a
 * copy and does the work with fresh staircases for each person. finish() therefore changes
 * nothing, and has to run after the last add() to take in every row.
 */
#include "report/strength_course.h"

#include <algorithm>
#include <tuple>

#include "training/strength_staircase.h"

namespace report {

StrengthCourse::StrengthCourse(const Vocabulary& vocabulary, std::string_view rest_mood, StrengthPeriodKind kind)
    : vocabulary_(vocabulary), rest_mood_(rest_mood), kind_(kind) {}

void StrengthCourse::add(std::string_view person, const AnswerRow& row, std::optional<int> strength, bool checkup) {
    if (person.empty() || checkup || row.mood >= vocabulary_.moods.size()) return;
    const Date day = row.started_at.date;
    // A week is known by its Monday: the day's number less its weekday, so a Thursday loses 3.
    // replay() turns the number back into a date.
    const int period = kind_ == StrengthPeriodKind::month ? month_number(day) : day_number(day) - weekday(day);
    signed char shown = NO_STRENGTH;
    // A strength outside 0 to 100 is kept apart from a missing one, and its answer still counts in
    // the period's tally.
    if (strength) shown = *strength >= 0 && *strength <= 100 ? static_cast<signed char>(*strength) : NO_FACE_STRENGTH;
    auto place = people_.find(person);
    // Looked up by the view first, so a string is built only for a person not met before.
    if (place == people_.end()) place = people_.emplace(std::string(person), std::vector<Answer>{}).first;
    place->second.push_back({row.started_at.key(), period, static_cast<unsigned char>(row.level),
                             static_cast<unsigned char>(row.question), static_cast<unsigned char>(row.mood),
                             static_cast<unsigned char>(row.option_count), shown, row.correct});
}

PersonStrengths StrengthCourse::replay(std::vector<Answer> answers) const {
    // The order the answers were given: by session, then by level and question.
    std::stable_sort(answers.begin(), answers.end(), [](const Answer& a, const Answer& b) {
        return std::tie(a.started_key, a.level, a.question) < std::tie(b.started_key, b.level, b.question);
    });
    const std::size_t moods = vocabulary_.moods.size();
    training::StrengthStaircases staircases(rest_mood_);
    const auto strengths = [&] {
        std::vector<int> now(moods);
        for (std::size_t m = 0; m < moods; ++m) now[m] = staircases.strength(vocabulary_.moods[m].key);
        return now;
    };

    PersonStrengths person;
    std::optional<int> open_period;
    for (const Answer& answer : answers) {
        // An empty optional differs from every number, so the first answer opens a period too.
        if (answer.period != open_period) {
            // The old period's strengths are read before this answer is recorded, or they would
            // include the new period's first answer.
            if (open_period) person.periods.back().strength = strengths();
            open_period = answer.period;
            const Date first_day = kind_ == StrengthPeriodKind::month ? first_of_month_number(answer.period)
                                                                      : date_of_day(answer.period);
            person.periods.push_back({first_day, {}, std::vector<Count>(moods)});
        }
        const std::string_view mood = vocabulary_.moods[answer.mood].key;
        std::optional<int> shown;
        if (answer.strength != NO_STRENGTH) shown = answer.strength;
        staircases.record({mood, shown, answer.correct, ""});
        person.periods.back().answers[answer.mood].add(answer.correct, std::max<int>(1, answer.options));
    }
    person.current = strengths();
    // The last period has no successor to close it, so it ends where the staircases stand now.
    if (open_period) person.periods.back().strength = person.current;
    return person;
}

std::map<std::string, PersonStrengths> StrengthCourse::finish() const {
    std::map<std::string, PersonStrengths> everyone;
    for (const auto& [name, answers] : people_) everyone.emplace(name, replay(answers));
    return everyone;
}

}  // namespace report
