/*
 * Checks the check-up's fixed question list and the manager that plays it. The first test reads
 * the table of faces itself for its order, its spread and its pictures. The second sets two
 * managers beside that table by index, so question i has to stand for face i, and then walks one
 * of them to its end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "faces/face_tables.h"
#include "game/checkup.h"

namespace {

// Joins person, mood and strength in whole percent, as in "woman_happy_30".
std::string name_of(const game::CheckupFace& f) {
    return std::string(f.person) + "_" + std::string(f.mood) + "_" + std::to_string(f.strength);
}

TEST(Checkup, OneFixedOrderOfEveryMoodAtEveryStrengthOnBothKindsOfFace) {
    const std::vector<game::CheckupFace>& faces = game::checkup_faces();
    ASSERT_EQ(faces.size(), static_cast<std::size_t>(game::CHECKUP_QUESTIONS));
    // The first round as it stands: a change here makes new check-ups
    // incomparable with the old ones.
    const char* first_round[] = {"woman_happy_30",           "grandfather_calm_100", "grandfather_worried_60",
                                 "grandfather_surprised_30", "man_angry_100",        "elder_sad_60"};
    for (std::size_t i = 0; i < std::size(first_round); ++i) EXPECT_EQ(name_of(faces[i]), first_round[i]) << i;

    // A face counts as a repeat when mood, strength and kind of person all match; the person's
    // name is left out, so two trained people may not share a mood at one strength.
    std::set<std::tuple<std::string_view, int, bool>> seen;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const game::CheckupFace& f = faces[i];
        SCOPED_TRACE(std::to_string(i) + " " + name_of(f));
        EXPECT_TRUE(seen.emplace(f.mood, f.strength, f.trained_person).second) << "each once";
        EXPECT_TRUE(faces::is_checkup(f.person, f.picture)) << "never a face training shows";
        EXPECT_EQ(f.trained_person, f.person != game::CHECKUP_PERSON);
        if (i > 0) {
            EXPECT_NE(f.mood, faces[i - 1].mood) << "neighbours differ";
        }
    }
    EXPECT_EQ(seen.size(), faces.size());
}

TEST(Checkup, EveryFaceOffersAllSixWordsInTheSameOrder) {
    // This manager is never started, so its questions must be there from construction, and
    // start_level on the other must leave the same list.
    const game::CheckupManager a;
    game::CheckupManager b;
    b.start_level(0);
    ASSERT_EQ(a.trials().size(), 36u);
    for (std::size_t i = 0; i < a.trials().size(); ++i) {
        const game::Trial& t = a.trials()[i];
        EXPECT_EQ(t.options, (std::vector<std::string>{"기쁨", "슬픔", "화남", "놀람", "걱정", "편안함"}));
        EXPECT_EQ(t.options[static_cast<std::size_t>(t.correct_index)], t.answer);
        EXPECT_EQ(t.option_keys[static_cast<std::size_t>(t.correct_index)], t.mood);
        ASSERT_TRUE(t.face);
        // The table holds whole percents and the question a share of one, so 60 stands against
        // 0.6. The comparison is exact, with no tolerance.
        EXPECT_EQ(t.face->strength * 100, game::checkup_faces()[i].strength);
        EXPECT_EQ(b.trials()[i].face->person, t.face->person) << "the same for every resident and month";
        EXPECT_EQ(b.trials()[i].mood, t.mood);
    }
    // One round: 36 questions, then the end.
    int more = 0;
    while (b.next_trial()) ++more;
    // The round opens on question 1, so 35 moves reach question 36 and the next call returns false
    // without moving the number on.
    EXPECT_EQ(more, 35);
    EXPECT_TRUE(b.is_last_level());
    EXPECT_EQ(b.get_level_info().question, 36);
}

}  // namespace
