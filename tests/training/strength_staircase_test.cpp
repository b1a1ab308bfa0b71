#include "training/strength_staircase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using training::StrengthAnswer;
using training::StrengthStaircase;
using training::StrengthStaircases;

// Plays a history of one mood as the game does, every face at the
// staircase's own strength: R a right answer, W a wrong one.
StrengthStaircase played(std::string_view history) {
    StrengthStaircase staircase;
    for (const char answer : history) staircase.record(staircase.strength(), answer == 'R');
    return staircase;
}

TEST(StrengthStaircase, ThreeRightGoDownOneWrongGoesUp) {
    struct Case {
        std::string history;
        int strength;
        int run;
    };
    const std::vector<Case> cases = {
        {"", 100, 0},
        {"RR", 100, 2},
        {"RRR", 90, 0},
        // the run starts again at the change: a fourth right does not step again
        {"RRRR", 90, 1},
        {"RRRRR", 90, 2},
        {"RRRRRR", 80, 0},
        // never above full strength
        {"W", 100, 0},
        {"RRW", 100, 0},
        {"RRRW", 100, 0},
        // a wrong answer mid-run raises it and starts the run again
        {"RRRRRRRRW", 90, 0},
        {"RRRRRRRRWRR", 90, 2},
        {"RRRRRRRRWRRR", 80, 0},
        {"RRRRRRRRRRWR", 80, 1},
        // never below the weakest face, and the run still starts again there
        {std::string(27, 'R'), 10, 0},
        {std::string(34, 'R'), 10, 1},
        {std::string(40, 'R') + "W", 20, 0},
        {std::string(40, 'R') + "WRRR", 10, 0},
    };
    for (const Case& c : cases) {
        const StrengthStaircase staircase = played(c.history);
        EXPECT_EQ(staircase.strength(), c.strength) << c.history;
        EXPECT_EQ(staircase.run(), c.run) << c.history;
    }
}

TEST(StrengthStaircases, RowsOfEachMoodInOrder) {
    struct Case {
        const char* what;
        std::vector<StrengthAnswer> rows;
        int happy;
        int sad;
    };
    const std::vector<Case> cases = {
        {"nothing answered yet", {}, 100, 100},
        {"rows without a strength were at full strength",
         {{"happy", std::nullopt, true, ""}, {"happy", std::nullopt, true, ""}, {"happy", std::nullopt, true, ""}},
         90,
         100},
        {"each mood its own run",
         {{"happy", 100, true, ""}, {"sad", 100, true, ""}, {"happy", 100, true, ""}, {"sad", 100, false, ""},
          {"happy", 100, true, ""}},
         90,
         100},
        {"check-up rows do not count, right or wrong",
         {{"happy", 100, true, ""}, {"happy", 100, true, ""}, {"happy", 100, false, "checkup"},
          {"happy", 50, true, "checkup"}, {"happy", 100, true, ""}},
         90,
         100},
        {"a face at another strength does not count, right or wrong",
         {{"sad", 100, true, ""}, {"sad", 100, true, ""}, {"sad", 100, true, ""}, {"sad", std::nullopt, false, ""},
          {"sad", 100, true, ""}, {"sad", 90, true, ""}, {"sad", 90, true, ""}, {"sad", 90, true, ""}},
         100,
         80},
        {"the mood at rest has no staircase",
         {{"calm", 100, false, ""}, {"calm", 0, true, ""}, {"calm", 0, true, ""}, {"calm", 0, true, ""}},
         100,
         100},
    };
    for (const Case& c : cases) {
        const StrengthStaircases staircases = training::staircases_from("calm", c.rows);
        EXPECT_EQ(staircases.strength("happy"), c.happy) << c.what;
        EXPECT_EQ(staircases.strength("sad"), c.sad) << c.what;
        EXPECT_EQ(staircases.strength("calm"), training::REST_STRENGTH) << c.what;
        EXPECT_FALSE(staircases.moods().contains("calm")) << c.what;
    }
}

TEST(StrengthStaircases, GuestsAndTheSwitchOffSeeFullStrength) {
    std::vector<StrengthAnswer> rows(3, StrengthAnswer{"angry", std::nullopt, true, ""});
    rows.insert(rows.end(), 3, StrengthAnswer{"angry", 90, true, ""});
    const StrengthStaircases resident = training::staircases_from("calm", rows);
    ASSERT_EQ(resident.strength("angry"), 80);

    EXPECT_EQ(training::face_strength(&resident, true, "angry", "calm"), 80);
    EXPECT_EQ(training::face_strength(&resident, false, "angry", "calm"), 100);
    EXPECT_EQ(training::face_strength(nullptr, true, "angry", "calm"), 100);
    for (const StrengthStaircases* who : {&resident, static_cast<const StrengthStaircases*>(nullptr)}) {
        EXPECT_EQ(training::face_strength(who, true, "calm", "calm"), training::REST_STRENGTH);
        EXPECT_EQ(training::face_strength(who, false, "calm", "calm"), training::REST_STRENGTH);
    }
}

// A resident plays on two devices that keep two logs; the logs merged in
// the order the answers were given give the staircases the one long history
// gives.
TEST(StrengthStaircases, TwoLogsMergedInTimeOrderGiveTheSameStaircases) {
    struct Timed {
        int at;  // when it was answered
        StrengthAnswer answer;
    };
    const std::string_view moods[] = {"happy", "sad", "angry", "surprised", "worried", "calm"};
    StrengthStaircases live("calm");
    std::vector<Timed> first_device;
    std::vector<Timed> second_device;
    unsigned state = 12345;
    for (int at = 0; at < 600; ++at) {
        state = state * 1103515245u + 12345u;
        const std::string_view mood = moods[(state >> 8) % 6];
        const StrengthAnswer answer{mood, live.strength(mood), (state >> 16) % 5 != 0, ""};
        live.record(answer);
        // a session of 30 answers on one device, the next on the other
        ((at / 30) % 2 == 0 ? first_device : second_device).push_back({at, answer});
    }
    std::vector<Timed> merged;
    std::merge(second_device.begin(), second_device.end(), first_device.begin(), first_device.end(),
               std::back_inserter(merged), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    std::vector<StrengthAnswer> rows;
    for (const Timed& t : merged) rows.push_back(t.answer);

    EXPECT_EQ(training::staircases_from("calm", rows), live);
    EXPECT_LT(live.strength("happy"), 100);
}

}  // namespace
