/*
 * Checks how the level manager draws a level's questions and moves through them. start_level fills
 * trials and sets the current question, check_answer scores it and next_trial moves on, so nearly
 * every test starts a level first. Rules that must hold on every draw are checked question by
 * question over many levels, while the spread of the draws is judged from counts over thousands of
 * questions. The random sources are seeded with fixed numbers, so that a failure can be repeated.
 */
#include "game/levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace {

using game::LevelManager;
using game::RandomSource;

// Needs a started level: the current question is dereferenced unchecked, and before the first
// start_level there is none.
const game::Trial& current(const LevelManager& lm) { return *lm.current_trial; }

// The key must be one of the game's moods, since the lookup's result is dereferenced unchecked.
std::string label(std::string_view key) { return std::string(*gamedata::mood_label(key)); }

// True when the trial's face is one of training's pictures of this person and mood.
bool shows(const game::Trial& t, std::string_view person, std::string_view mood) {
    // The face is tested first because the later terms read through it. The image name must be
    // empty: a question shows either a drawn face or an image, and training uses the face.
    return t.face && t.face->person == person && t.face->mood == mood && t.face->picture >= 0 &&
           t.face->picture < game::FACE_PICTURES_PER_MOOD && t.image.empty();
}

// The face's name, as ondari-faces writes it.
std::string picture_of(const game::Trial& t) { return game::face_picture_name(t.person, t.mood, t.face->picture); }

TEST(LevelManager, BeforeTheFirstLevel) {
    LevelManager lm(RandomSource(1));
    EXPECT_EQ(lm.get_current_trial(), nullptr);
    // Level and question are numbered from 1 even before a start, while the count of questions is
    // still 0.
    EXPECT_EQ(lm.get_level_info(), (engine::LevelInfo{1, 1, 0, 0}));
    EXPECT_EQ(lm.get_total_levels(), 20);
}

TEST(LevelManager, EveryLevelAsksFiveDifferentMoodsWithWellFormedOptions) {
    LevelManager lm(RandomSource(7));
    for (int round = 0; round < 20; ++round) {
        for (int level = 0; level < 20; ++level) {
            lm.start_level(level);
            ASSERT_EQ(lm.trials.size(), 5u);
            // Level indexes start at 0, so indexes 0 to 6 offer three words and 7 to 19 offer
            // four.
            const std::size_t expected_options = level < 7 ? 3 : 4;
            std::set<std::string> moods;
            for (const game::Trial& t : lm.trials) {
                moods.insert(t.mood);
                ASSERT_EQ(t.options.size(), expected_options) << "level " << level + 1;
                // A set drops repeats, so equal sizes mean that no word is offered twice.
                EXPECT_EQ(std::set<std::string>(t.options.begin(), t.options.end()).size(), t.options.size());
                EXPECT_EQ(std::count(t.options.begin(), t.options.end(), t.answer), 1);
                ASSERT_GE(t.correct_index, 0);
                EXPECT_EQ(t.options[static_cast<std::size_t>(t.correct_index)], t.answer);
                EXPECT_EQ(t.answer, label(t.mood));
                EXPECT_TRUE(shows(t, t.person, t.mood)) << picture_of(t);
                EXPECT_EQ(t.prompt, "이 분은 어떤 마음일까요?");
                EXPECT_TRUE(t.study_text.empty());
                EXPECT_TRUE(t.option_images.empty());
                EXPECT_NE(std::find(gamedata::PEOPLE.begin(), gamedata::PEOPLE.end(), t.person), gamedata::PEOPLE.end());
                // The answer log's names: the person, and each option's mood key.
                EXPECT_EQ(t.subject, t.person);
                ASSERT_EQ(t.option_keys.size(), t.options.size());
                for (std::size_t i = 0; i < t.options.size(); ++i) EXPECT_EQ(label(t.option_keys[i]), t.options[i]);
                EXPECT_EQ(t.option_keys[static_cast<std::size_t>(t.correct_index)], t.mood);
            }
            // Five different moods out of six means each level leaves exactly one out, which the
            // uniformity test below counts.
            EXPECT_EQ(moods.size(), 5u);
        }
    }
}

TEST(LevelManager, FacePictureNames) {
    // Picture indexes start at 0 but the names count from 1, and the first picture carries no
    // number: index 1 gives "_2".
    EXPECT_EQ(game::face_picture_name("woman", "sad", 0), "woman_sad");
    EXPECT_EQ(game::face_picture_name("woman", "sad", 1), "woman_sad_2");
    EXPECT_EQ(game::face_picture_name("elder", "calm", 2), "elder_calm_3");
}

// The check-up's faces (every fourth picture, and the grandfather) exist to
// be drawn, but training's questions never show them, whatever the seed.
TEST(LevelManager, TheCheckUpsFacesAreNeverPicked) {
    int checkup_faces = 0;
    for (std::string_view person : faces::PEOPLE) {
        for (std::string_view mood : faces::MOODS) {
            const int count = static_cast<int>(faces::pictures_of(person, mood).size());
            for (int picture = 0; picture < count; ++picture) checkup_faces += faces::is_checkup(person, picture);
        }
    }
    // Three trained people with six moods give 18 fourth pictures, and the grandfather's six moods
    // with three pictures give 18 more, 36 in all.
    EXPECT_EQ(checkup_faces, 3 * 6 + 6 * 3) << "a fourth picture of each, and the grandfather's three";
    std::set<std::string> shown;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        LevelManager lm{RandomSource(seed)};
        for (int level = 0; level < 20; ++level) {
            lm.start_level(level);
            for (const game::Trial& t : lm.trials) {
                ASSERT_FALSE(faces::is_checkup(t.face->person, t.face->picture)) << "seed " << seed << ": " << picture_of(t);
                shown.insert(picture_of(t));
            }
        }
    }
    // Three people, six moods and three training pictures make 54. The 60 seeds ask 60 * 20 * 5 =
    // 6000 questions, about 111 for each picture, so one that never appears points to the picking
    // and not to chance.
    EXPECT_EQ(shown.size(), 54u) << "every training picture, and only those";
}

// A guest plays at full strength; a strength set for the levels to come is
// carried by each of their questions.
TEST(LevelManager, EveryQuestionCarriesItsStrength) {
    LevelManager lm(RandomSource(3));
    lm.start_level(0);
    for (const game::Trial& t : lm.trials) EXPECT_EQ(t.face->strength, 1.0);
    // Set before start_level, because a question takes its strength when its level is drawn.
    lm.face_strength = 0.4;
    lm.start_level(1);
    for (const game::Trial& t : lm.trials) EXPECT_EQ(t.face->strength, 0.4);
}

// Whole games of 100 questions: a picture never comes twice in a row, a person
// and mood never show the picture they showed last, and every picture is used.
TEST(LevelManager, PicturesChangeFromQuestionToQuestion) {
    LevelManager lm(RandomSource(26));
    std::map<std::string, int> shown;
    std::map<std::string, std::string> last_of_pair;
    for (int game_no = 0; game_no < 10; ++game_no) {
        // Starts empty for each game, so a new game may open with the picture that closed the last
        // one. last_of_pair is kept across all ten games.
        std::string previous;
        for (int level = 0; level < 20; ++level) {
            lm.start_level(level);
            for (const game::Trial& t : lm.trials) {
                const std::string picture = picture_of(t);
                EXPECT_NE(picture, previous) << "game " << game_no << ", level " << level + 1;
                const std::string pair = t.person + "_" + t.mood;
                // On a pair's first showing the map inserts an empty string, which no picture name
                // equals, so the check passes.
                EXPECT_NE(picture, last_of_pair[pair]) << pair << " showed its last picture again";
                last_of_pair[pair] = picture;
                previous = picture;
                shown[picture] += 1;
            }
        }
    }
    EXPECT_EQ(shown.size(), gamedata::PEOPLE.size() * gamedata::MOODS.size() * game::FACE_PICTURES_PER_MOOD);
    // 1000 questions over 54 pictures: about 18.5 each
    for (const auto& [image, count] : shown) EXPECT_GE(count, 5) << image;
}

TEST(LevelManager, LateLevelsAlwaysOfferBothCloseMoods) {
    // Answer mood -> the two labels that must stand beside it.
    const std::map<std::string, std::array<std::string, 2>> always = {
        {"happy", {"편안함", "놀람"}}, {"sad", {"걱정", "편안함"}},   {"angry", {"걱정", "슬픔"}},
        {"surprised", {"걱정", "기쁨"}}, {"worried", {"슬픔", "놀람"}}, {"calm", {"기쁨", "슬픔"}},
    };
    LevelManager lm(RandomSource(11));
    std::map<std::string, std::set<std::string>> thirds;
    for (int round = 0; round < 200; ++round) {
        // Runs through level indexes 14 to 19, the last six levels.
        lm.start_level(14 + round % 6);
        for (const game::Trial& t : lm.trials) {
            for (const std::string& must : always.at(t.mood)) {
                EXPECT_NE(std::find(t.options.begin(), t.options.end(), must), t.options.end())
                    << t.mood << " lacks " << must;
            }
            for (const std::string& o : t.options) {
                // What is left after the answer and its two close moods is the third wrong option.
                // For happy, with 편안함 and 놀람 fixed, it can be 슬픔, 화남 or 걱정.
                if (o != t.answer && o != always.at(t.mood)[0] && o != always.at(t.mood)[1]) thirds[t.mood].insert(o);
            }
        }
    }
    // The third wrong option comes from each of the three remaining moods.
    for (const auto& [mood, seen] : thirds) EXPECT_EQ(seen.size(), 3u) << mood;
}

TEST(LevelManager, EarlyLevelsMeetCloseMoodsOnlyByChance) {
    LevelManager lm(RandomSource(5));
    int both_close = 0, trials = 0;
    for (int round = 0; round < 400; ++round) {
        // Stays on level indexes 0 to 6, where a question has the answer and only two wrong words.
        lm.start_level(round % 7);
        for (const game::Trial& t : lm.trials) {
            const auto close = gamedata::close_moods(t.mood);
            const bool has_both = std::all_of(close.begin(), close.end(), [&](std::string_view k) {
                return std::find(t.options.begin(), t.options.end(), label(k)) != t.options.end();
            });
            both_close += has_both;
            ++trials;
        }
    }
    // Two wrong labels drawn from five: both close ones 1 time in 10.
    EXPECT_NEAR(static_cast<double>(both_close) / trials, 0.1, 0.03);
}

// Pearson's chi-square statistic of observed counts against a uniform spread.
double chi_square(const std::vector<int>& counts) {
    double total = 0;
    for (int c : counts) total += c;
    // The counts must not be empty or all zero, or the divisions here and below are by zero. For
    // 10, 20 and 30 the expected count is 20 and the statistic is 100/20 + 0 + 100/20 = 10.
    const double expected = total / static_cast<double>(counts.size());
    double chi = 0;
    for (int c : counts) chi += (c - expected) * (c - expected) / expected;
    return chi;
}

TEST(LevelManager, RightAnswerSlotIsUniform) {
    LevelManager lm(RandomSource(2024));
    std::vector<int> three(3), four(4);
    std::vector<int> left_out(6);
    for (int round = 0; round < 3000; ++round) {
        // Each level comes 150 times, which gives 7 * 150 * 5 = 5250 questions with three slots
        // and 13 * 150 * 5 = 9750 with four. The two are counted apart because their expected
        // shares differ.
        const int level = round % 20;
        lm.start_level(level);
        std::set<std::string> asked;
        for (const game::Trial& t : lm.trials) {
            (level < 7 ? three : four)[static_cast<std::size_t>(t.correct_index)] += 1;
            asked.insert(t.mood);
        }
        // The mood left out is counted, not the five asked: moods within a level exclude each
        // other, while the one left out is a single draw per level, as the chi-square test needs.
        // Over 3000 levels each mood should be missing about 500 times.
        for (std::size_t m = 0; m < gamedata::MOODS.size(); ++m) {
            if (!asked.count(std::string(gamedata::MOODS[m].key))) left_out[m] += 1;
        }
    }
    // Critical values at p = 0.001 for 2, 3 and 5 degrees of freedom.
    EXPECT_LT(chi_square(three), 13.82);
    // Four slots have three degrees of freedom, one less than the number of counts, as the total
    // is fixed.
    EXPECT_LT(chi_square(four), 16.27);
    EXPECT_LT(chi_square(left_out), 20.52);
}

TEST(LevelManager, CheckAnswerCountsOnlyTheRightIndex) {
    LevelManager lm(RandomSource(3));
    lm.start_level(9);
    const int right = current(lm).correct_index;
    // Tries an index below the range, one above it and the slot after the right one. Level index 9
    // has four options, so the remainder by 4 wraps slot 3 round to 0.
    for (int wrong : {-1, 7, (right + 1) % 4}) {
        EXPECT_FALSE(lm.check_answer(wrong)) << wrong;
        EXPECT_EQ(lm.score, 0);
    }
    EXPECT_TRUE(lm.check_answer(right));
    EXPECT_EQ(lm.score, 1);
    EXPECT_EQ(current(lm).correct_index, right) << "answering does not change the question";
}

TEST(LevelManager, NextTrialRunsOutAfterFiveQuestions) {
    LevelManager lm(RandomSource(4));
    lm.start_level(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lm.next_trial());
        EXPECT_EQ(current(lm).mood, lm.trials[static_cast<std::size_t>(i + 1)].mood);
    }
    // Four moves reach the fifth question, and the fifth call finds no more. The current question
    // stays the last one, yet the question number below goes on to 6, one past the count of 5.
    EXPECT_FALSE(lm.next_trial());
    EXPECT_EQ(current(lm).mood, lm.trials.back().mood);
    EXPECT_EQ(lm.get_level_info(), (engine::LevelInfo{3, 6, 5, 0}));
}

TEST(LevelManager, StartingALevelAgainDrawsNewQuestionsAndResetsTheScore) {
    LevelManager lm(RandomSource(8));
    lm.start_level(4);
    // A right answer and a move come first, so that the score and the question index are no longer
    // 0 and the second start has something to reset.
    lm.check_answer(current(lm).correct_index);
    lm.next_trial();
    lm.start_level(4);
    EXPECT_EQ(lm.score, 0);
    EXPECT_EQ(lm.current_trial_index, 0);
    EXPECT_EQ(lm.get_level_info(), (engine::LevelInfo{5, 1, 5, 0}));
}

TEST(LevelManager, LastLevelAndBeyond) {
    LevelManager lm(RandomSource(9));
    for (int i = 0; i <= 18; ++i) {
        // The index is set directly, with no level started, so the answer has to come from
        // current_level alone.
        lm.current_level = i;
        EXPECT_FALSE(lm.is_last_level()) << i;
    }
    lm.current_level = 19;
    EXPECT_TRUE(lm.is_last_level());
    // next_level does not stop at the end: the index goes from 19 to 20, and is_last_level must
    // still hold there.
    lm.next_level();
    EXPECT_EQ(lm.current_level, 20);
    EXPECT_TRUE(lm.is_last_level());
}

TEST(LevelManager, ACloseListLongerThanNeededGivesItsFirstEntries) {
    RandomSource random(10);
    for (int i = 0; i < 50; ++i) {
        // Two options leave room for one wrong word, though sad has two close moods, 걱정 and 편안함.
        // Only the first may be taken, on each of the 50 draws.
        const game::Trial t = LevelManager::_make_trial("elder", "sad", {true, 2}, random);
        ASSERT_EQ(t.options.size(), 2u);
        EXPECT_NE(std::find(t.options.begin(), t.options.end(), "걱정"), t.options.end());
        EXPECT_NE(std::find(t.options.begin(), t.options.end(), "슬픔"), t.options.end());
    }
}

}  // namespace
