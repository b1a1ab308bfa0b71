/*
 * Checks the engine's two kinds of study: whole screens shown before a level's first question, and
 * a study text that holds back one question's answers. StudyLevels supplies fixed levels to a
 * plain engine::ChoiceGame, and StudyTest replaces the drawing of the top bar with a recorder, so
 * tests can read what the bar would say. Each test pushes SDL events and calls step(), which
 * handles everything queued so far. From the menu, Space starts the level; three study screens
 * have to be turned before the questions come.
 */
#include <gtest/gtest.h>

#include "engine/choice_engine.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

namespace keys = gfx::keys;

// A level manager with three study screens and a study text on its second
// question, to drive the engine's study paths.
class StudyLevels : public engine::LevelManagerContract {
public:
    // Puts question and score back to the beginning. next_level() only raises the level, so this
    // has to be called before the new level's questions are asked.
    void start_level(int level_index) override {
        level = level_index;
        index = 0;
        score = 0;
    }
    // Points into trials, so it is good as long as this object lives. index has to be 0 or 1: once
    // next_trial() has returned false, start_level() comes first.
    const engine::ChoiceTrial* get_current_trial() const override { return &trials[static_cast<std::size_t>(index)]; }
    bool check_answer(int option_index) override {
        const bool right = option_index == trials[static_cast<std::size_t>(index)].correct_index;
        score += right;
        return right;
    }
    // With two trials the first call moves to index 1 and returns true; the second moves to 2 and
    // returns false.
    bool next_trial() override { return ++index < static_cast<int>(trials.size()); }
    bool is_last_level() const override { return level >= 1; }
    void next_level() override { ++level; }
    int level_index() const override { return level; }
    engine::LevelInfo get_level_info() const override {
        // Level and question are counted from 0 inside and from 1 in what is reported.
        return {level + 1, index + 1, static_cast<int>(trials.size()), score};
    }
    std::vector<engine::StudyScreen> study_screens() const override {
        // The second screen has no title and no lines, which tests a page with nothing on it but
        // the hint.
        return {{"First", "", {"one"}}, {"", "", {}}, {"Third", "missing.png", {"a", "b"}}};
    }

    int level = 0, index = 0, score = 0;
    // The right answers are buttons 1 and 0, so pressing button 0 is wrong on the first question
    // and right on the second.
    std::vector<engine::ChoiceTrial> trials{
        {{"A", "B", "C"}, 1, "", "Which letter?", "", {}, "", {}, {}},
        {{"A", "B"}, 0, "", "Look first", "Study this", {}, "", {}, {}},
    };
};

class StudyTest : public EngineTest {
protected:
    engine::ChoiceGame& make_study(bool web = false) {
        study = std::make_unique<engine::ChoiceGame>(engine::GameTraits{}, std::make_unique<StudyLevels>(),
                                                     options(1440, 900, web));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Keeps the latest center and right texts instead of drawing them. A missing value becomes
        // empty, so nothing from an earlier frame stays behind.
        study->ui_renderer->draw_top_bar = [this](const screens::Lines&, const std::optional<std::string>& center,
                                                  const std::optional<screens::Lines>& right) {
            last_center = center.value_or("");
            last_right = right.value_or(screens::Lines{});
        };
        return *study;
    }
    // The game goes first, while what the base class set up for it still exists.
    void TearDown() override {
        study.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<engine::ChoiceGame> study;
    std::string last_center;
    screens::Lines last_right;
};

TEST_F(StudyTest, ThreeStudyScreensComeBeforeTheFirstQuestion) {
    auto& game = make_study();
    push_key(keys::SPACE);
    game.step();
    for (int page = 1; page <= 3; ++page) {
        EXPECT_TRUE(game.level_study_active());
        EXPECT_EQ(last_right, screens::Lines{std::to_string(page) + " / 3"});
        EXPECT_EQ(last_center, "잠시 살펴보세요.");
        // Arrows and answers do nothing on a study screen.
        push_key(keys::RIGHT);
        game.step();
        // Calls the answer handler directly as well, so the study screen must refuse an answer
        // itself, whatever input it comes from.
        game._handle_choice(1);
        EXPECT_EQ(game.keyboard_focus_index, 0);
        EXPECT_EQ(game.total_trials, 0);
        // Each page is turned in a different way: Space, then a click, then Return.
        if (page == 2) push_click(3, 3); else push_key(page == 1 ? keys::SPACE : keys::RETURN);
        game.step();
    }
    EXPECT_FALSE(game.level_study_active());
    EXPECT_EQ(game.state, "playing");
    EXPECT_EQ(last_center, "어떤 마음인지 골라 주세요.");
    EXPECT_EQ(game.option_rects.size(), 3u);
}

TEST_F(StudyTest, ADoubleClickTurnsOneStudyScreen) {
    auto& game = make_study();
    push_key(keys::SPACE);
    game.step();
    for (std::size_t page = 1; page <= 3; ++page) {
        push_click(3, 3);
        push_click(3, 3);
        game.step();
        EXPECT_EQ(game.study_index, page);
        // The clock stands still between the two clicks, so the second counts as part of a double
        // click. Half a second later a click counts again.
        now_ms += 500.0;
    }
    EXPECT_EQ(game.state, "playing");
    EXPECT_EQ(game.total_trials, 0);
}

TEST_F(StudyTest, EscapeOnAStudyScreenLeavesWithStopped) {
    auto& game = make_study();
    push_key(keys::SPACE);
    game.step();
    push_key(keys::SPACE);
    // Both keys are handled in one step: Space turns to the second screen and Escape leaves from
    // there. The session has begun although no question was shown, so it gets its row.
    push_key(keys::ESCAPE);
    game.step();
    EXPECT_EQ(game.state, "menu");
    EXPECT_FALSE(game.session_active);
    const std::string log = read_file(log_dir / "choice_game_sessions.csv");
    EXPECT_NE(log.find("choice_game,stopped,"), std::string::npos) << log;
}

TEST_F(StudyTest, AStudyTextHoldsTheAnswerButtonsBack) {
    auto& game = make_study();
    push_key(keys::SPACE);
    game.step();
    // Key presses have no double-press pause, unlike clicks: three in one step turn all three
    // screens.
    for (int i = 0; i < 3; ++i) push_key(keys::SPACE);
    game.step();
    push_key(keys::SPACE);  // answers question 1 with button 0 (wrong)
    game.step();
    while (game.state == "feedback") game.step();
    ASSERT_TRUE(game.study_phase);
    EXPECT_EQ(last_center, "잠시 살펴보세요.");
    push_key(keys::DOWN);
    push_key(keys::SPACE);  // ends the study phase, answers nothing
    game.step();
    EXPECT_FALSE(game.study_phase);
    EXPECT_EQ(game.total_trials, 1);
    push_key(keys::SPACE);
    game.step();
    EXPECT_EQ(game.total_trials, 2);
}

TEST_F(StudyTest, BrowserBlocksFollowTheDrawingOrder) {
    auto& game = make_study(true);
    push_key(keys::SPACE);
    game.step();
    // Study screen 1: the title, its line, the hint.
    auto blocks = game._build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].text, "First");
    EXPECT_EQ(blocks[1].text, "one");
    EXPECT_EQ(blocks[2].text, "화면을 누르거나 스페이스를 누르세요.");
    // At 1440 wide both blocks are centered: 160 + 1120 + 160 and 184 + 1072 + 184 each make 1440.
    EXPECT_EQ((gfx::Rect{blocks[2].x, blocks[2].y, blocks[2].w, blocks[2].h}), (gfx::Rect{160, 806, 1120, 61}));
    EXPECT_EQ((gfx::Rect{blocks[0].x, blocks[0].y, blocks[0].w, blocks[0].h}), (gfx::Rect{184, 156, 1072, 78}));
    // Study screen 2 has nothing but the hint.
    push_key(keys::SPACE);
    game.step();
    EXPECT_EQ(game._build_web_content_blocks().size(), 1u);
}

}  // namespace
}  // namespace engine_test
