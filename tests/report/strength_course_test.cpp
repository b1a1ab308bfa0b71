#include "report/strength_course.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fixture_logs.h"

namespace {

using report::StrengthCourse;
using report::StrengthPeriodKind;

struct Given {
    std::string started_at;
    int level;
    int question;
    std::string mood;
    bool correct;
    std::optional<int> strength;
    bool checkup = false;
};

// The row as the report reads it from the answer log's line.
report::AnswerRow parsed(const Given& g) {
    const std::string other = g.mood == "worried" ? "sad" : "worried";
    const std::string third = g.mood == "calm" ? "surprised" : "calm";
    const std::string line = std::string(fixture::VOCABULARY.game_key) + "," + g.started_at + "," + g.started_at + "," +
                             std::to_string(g.level) + "," + std::to_string(g.question) + ",woman," + g.mood + "," +
                             g.mood + ";" + other + ";" + third + "," + (g.correct ? g.mood : other) + "," +
                             (g.correct ? "1" : "0") + ",3.0,김순자";
    report::CsvFields fields;
    EXPECT_TRUE(fields.split(line));
    const auto row = report::answer_row(fields, fixture::VOCABULARY);
    EXPECT_TRUE(row.has_value()) << line;
    return *row;
}

// Each period as "first day: strengths per mood | right/answers per mood", and the current strengths.
std::string summary(const report::PersonStrengths& person) {
    std::ostringstream out;
    for (const report::StrengthPeriod& period : person.periods) {
        out << report::iso_date(period.first_day) << ":";
        for (const int strength : period.strength) out << " " << strength;
        out << " |";
        for (const report::Count& count : period.answers) out << " " << count.correct << "/" << count.answers;
        out << "\n";
    }
    out << "now:";
    for (const int strength : person.current) out << " " << strength;
    return out.str();
}

// One resident on two devices, whose logs are read one after the other.
const std::vector<Given> FIRST_DEVICE = {
    // Monday 10 February: happy three right at full strength, sad wrong once
    {"2025-02-10T10:00:00", 1, 1, "happy", true, 100},
    {"2025-02-10T10:00:00", 1, 2, "sad", false, 100},
    {"2025-02-10T10:00:00", 1, 3, "calm", true, 0},
    {"2025-02-10T10:00:00", 2, 1, "happy", true, 100},
    {"2025-02-10T10:00:00", 3, 1, "happy", true, 100},
    // a check-up on the 4th of March counts for nothing here
    {"2025-03-04T09:00:00", 1, 1, "happy", false, 50, true},
};
const std::vector<Given> SECOND_DEVICE = {
    // Monday 3 March: happy at 90 right, right, wrong; sad three right at
    // full strength; angry three right in rows from before the strength column
    {"2025-03-03T10:00:00", 1, 1, "happy", true, 90},
    {"2025-03-03T10:00:00", 1, 2, "sad", true, 100},
    {"2025-03-03T10:00:00", 1, 3, "angry", true, std::nullopt},
    {"2025-03-03T10:00:00", 2, 1, "happy", true, 90},
    {"2025-03-03T10:00:00", 2, 2, "sad", true, 100},
    {"2025-03-03T10:00:00", 2, 3, "angry", true, std::nullopt},
    {"2025-03-03T10:00:00", 3, 1, "happy", false, 90},
    {"2025-03-03T10:00:00", 3, 2, "sad", true, 100},
    {"2025-03-03T10:00:00", 3, 3, "angry", true, std::nullopt},
};

std::map<std::string, report::PersonStrengths> course(StrengthPeriodKind kind,
                                                      std::initializer_list<const std::vector<Given>*> files) {
    StrengthCourse strengths(fixture::VOCABULARY, "calm", kind);
    for (const auto* file : files) {
        for (const Given& g : *file) strengths.add("김순자", parsed(g), g.strength, g.checkup);
    }
    // a guest's rows make no one's staircase
    strengths.add("", parsed({"2025-03-03T11:00:00", 1, 1, "happy", true, 100}), 100);
    return strengths.finish();
}

TEST(StrengthCourse, EachResidentsStrengthPerMoodNowAndByPeriod) {
    // moods in the vocabulary's order: happy sad angry surprised worried calm
    const auto weeks = course(StrengthPeriodKind::week, {&FIRST_DEVICE, &SECOND_DEVICE});
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(summary(weeks.at("김순자")),
              "2025-02-10: 90 100 100 100 100 0 | 3/3 0/1 0/0 0/0 0/0 1/1\n"
              "2025-03-03: 100 90 90 100 100 0 | 2/3 3/3 3/3 0/0 0/0 0/0\n"
              "now: 100 90 90 100 100 0");

    const auto months = course(StrengthPeriodKind::month, {&FIRST_DEVICE, &SECOND_DEVICE});
    EXPECT_EQ(summary(months.at("김순자")),
              "2025-02-01: 90 100 100 100 100 0 | 3/3 0/1 0/0 0/0 0/0 1/1\n"
              "2025-03-01: 100 90 90 100 100 0 | 2/3 3/3 3/3 0/0 0/0 0/0\n"
              "now: 100 90 90 100 100 0");
}

// Read in the other order, the two devices' logs give the same course: the
// answers are replayed in the order they were given.
TEST(StrengthCourse, TwoLogsInEitherOrderGiveTheSameCourse) {
    const auto forward = course(StrengthPeriodKind::week, {&FIRST_DEVICE, &SECOND_DEVICE});
    const auto backward = course(StrengthPeriodKind::week, {&SECOND_DEVICE, &FIRST_DEVICE});
    EXPECT_EQ(summary(backward.at("김순자")), summary(forward.at("김순자")));
}

}  // namespace
