/*
 * Plays check-ups from the menu to the report. The fixture chooses a named resident, starts a
 * check-up by its button or the K key, clicks through the faces and then reads the log files back,
 * both row by row and through the report's own reading. The tests follow the question source as it
 * is swapped for the check-up and put back, and they keep check-up answers apart from training
 * figures. The menu's line about the last check-up is tested by moving the wall clock by days.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "game/report_source.h"
#include "logs/answer_log_format.h"
#include "report/figures.h"

namespace engine_test {
namespace {

namespace keys = gfx::keys;

// Keeps empty fields, so a column's number holds whatever the row leaves blank.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// A named resident's check-ups, with a wall clock that moves a second a reading.
class CheckupFlowTest : public EngineTest {
protected:
    // The clock function holds a copy of the pointer now_, so a test that moves *now_ moves the
    // game's time too. The resident is added after the game is built, since the list belongs to
    // the game. EXPECT is used because the function returns a value.
    game::Game& make_named() {
        auto o = options();
        o.wall_clock = [now = now_] { return *now += std::chrono::seconds(1); };
        game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(42));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EXPECT_EQ(g().residents.add_and_choose("김순자", "2023-11-14T10:00:00"), residents::NameProblem::none);
        return *game_;
    }
    std::shared_ptr<std::chrono::system_clock::time_point> now_ =
        std::make_shared<std::chrono::system_clock::time_point>(std::chrono::seconds(1'700'000'000));
    // Asks for the menu's buttons with the game's own settings and state, so a test clicks where
    // the button really is. No value means that the menu offers no check-up.
    std::optional<gfx::Rect> checkup_button() {
        for (const screens::ResidentButton& b :
             screens::menu_buttons(g().settings, g().language_manager, g().residents.continue_level(),
                                   g()._checkup_offered())) {
            if (b.action == screens::ResidentAction::checkup) return b.rect;
        }
        return std::nullopt;
    }
    // Clicks the right word on even faces and the next word on odd ones.
    void answer_faces(int count) {
        // With this pattern 36 faces give 18 right answers and 5 faces give 3 (the first, third
        // and fifth), which the report's figures below rely on.
        for (int i = 0; i < count; ++i) {
            const engine::ChoiceTrial& t = *g().level_manager->get_current_trial();
            ASSERT_EQ(g().option_rects.size(), 6u) << "every mood's word";
            const int pick = i % 2 == 0 ? t.correct_index : (t.correct_index + 1) % 6;
            // A press within half a second of a screen change made by a press is ignored, so the
            // clock moves on before each click.
            now_ms += 1000.0;
            const gfx::Rect r = g().option_rects[static_cast<std::size_t>(pick)];
            push_click(r.centerx(), r.centery());
            // One frame is enough for a face: no feedback has to run out before the next one.
            frame();
            EXPECT_EQ(g().feedback_timer, 0) << "no message after face " << i + 1;
            EXPECT_FALSE(g().revealed_option_index) << "no right answer shown";
            // After the last face asked for, the check-up may be over, so the state is left to the
            // caller.
            if (i + 1 < count) {
                EXPECT_EQ(g().state, "playing");
            }
        }
    }
    std::vector<std::vector<std::string>> answer_rows() {
        std::vector<std::vector<std::string>> rows;
        const std::string text = read_file(log_dir / gamedata::answer_log_name());
        std::size_t start = text.find("\r\n") + 2;  // after the header
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            rows.push_back(fields_of(text.substr(start, end - start)));
        }
        return rows;
    }
    report::Summary report() {
        const std::string players = read_file(game::players_file(log_dir));
        const std::string sessions = read_file(game::session_log_file(log_dir));
        const std::string answers = read_file(game::answer_log_file(log_dir));
        const std::string residents = read_file(game::residents_file(log_dir));
        // The tally covers every period, so no row is left out for its date. The four texts must
        // then be given in the order players, sessions, answers, residents.
        report::Tally tally = game::report_tally(report::PeriodChoice::all, {{2023, 11, 14}, 23, 0, 0});
        report::read_logs({players, sessions, answers, residents}, tally);
        return report::summarize(tally);
    }
};

TEST_F(CheckupFlowTest, OnlyForANamedResident) {
    make();
    EXPECT_FALSE(checkup_button()) << "a guest has none";
    push_key(keys::K);
    frame();
    EXPECT_EQ(g().state, "menu");
    EXPECT_FALSE(g().session_active);
}

TEST_F(CheckupFlowTest, AResidentTakesOneWithoutMessagesAndTheReportShowsIt) {
    make_named();
    // The address is kept to show that the very same object comes back, not a new one at the same
    // level. The reference is taken now because, during the check-up, level_manager points to
    // something else.
    engine::LevelManagerContract* training = g().level_manager.get();
    game::LevelManager& levels_before = dynamic_cast<game::LevelManager&>(*training);
    const int training_level = levels_before.current_level;
    const std::optional<gfx::Rect> button = checkup_button();
    ASSERT_TRUE(button);
    push_click(button->centerx(), button->centery());
    frame();
    ASSERT_EQ(g().state, "playing");
    EXPECT_TRUE(g().checkup_running);
    EXPECT_NE(g().level_manager.get(), training) << "the game's questions are set aside";

    answer_faces(36);
    EXPECT_EQ(g().state, "game_complete");
    EXPECT_TRUE(g().checkup_finished);
    EXPECT_EQ(g().level_manager.get(), training) << "and come back untouched";
    EXPECT_EQ(levels_before.current_level, training_level);
    EXPECT_FALSE(g().residents.continue_level()) << "a check-up is no game to go on with";
    const std::vector<std::string> sessions = log_rows();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(fields_of(sessions[0])[1], "completed");

    const auto rows = answer_rows();
    ASSERT_EQ(rows.size(), 36u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][logs::ANSWER_LOG_MODE_FIELD], "checkup") << "so the staircases pass it by";
        EXPECT_EQ(rows[i][4], std::to_string(i + 1));
        // All six words in the same order for every face, so chance does not differ between faces.
        EXPECT_EQ(rows[i][7], "happy;sad;angry;surprised;worried;calm");
        EXPECT_EQ(rows[i][logs::ANSWER_LOG_STRENGTH_FIELD], std::to_string(game::checkup_faces()[i].strength));
    }

    // A second one, left after five faces with Escape: kept, marked stopped.
    push_key(keys::SPACE);
    frame();
    ASSERT_EQ(g().state, "menu");
    push_key(keys::K);
    frame();
    ASSERT_TRUE(g().checkup_running);
    answer_faces(5);
    push_key(keys::ESCAPE);
    frame();
    EXPECT_EQ(g().state, "menu");
    EXPECT_FALSE(g().checkup_running);
    EXPECT_EQ(g().level_manager.get(), training);
    ASSERT_EQ(log_rows().size(), 2u);
    EXPECT_EQ(fields_of(log_rows()[1])[1], "stopped");

    const report::Summary s = report();
    ASSERT_EQ(s.people.size(), 1u);
    const report::PersonFigures& p = s.people[0];
    EXPECT_EQ(p.name, "김순자");
    ASSERT_EQ(p.checkups.size(), 2u);
    EXPECT_TRUE(p.checkups[0].completed);
    EXPECT_EQ(p.checkups[0].answers, 36);
    EXPECT_EQ(p.checkups[0].correct, 18);
    EXPECT_FALSE(p.checkups[1].completed);
    EXPECT_EQ(p.checkups[1].answers, 5);
    EXPECT_EQ(p.checkups[1].correct, 3);
    ASSERT_TRUE(p.checkup_change);
    // The first check-up has 36 answers and the second 5, so only the first five faces can be
    // compared.
    EXPECT_EQ(p.checkup_change->faces(), 5) << "over the faces both answered";
    EXPECT_EQ(p.sessions, 0) << "check-ups are no training games";
    EXPECT_EQ(p.answer_rows, 0) << "nor training answers";
    EXPECT_EQ(s.everyone.answer_rows, 0);
}

TEST_F(CheckupFlowTest, TheMenuSaysWhenTheLastWasAndSuggestsOneAfterFourWeeks) {
    make_named();
    EXPECT_EQ(g()._last_checkup_line(), "아직 표정 읽기 확인을 하지 않았습니다.");
    push_key(keys::K);
    frame();
    answer_faces(2);
    push_key(keys::ESCAPE);
    frame();
    // "2023-11-14T..." as the session row has it: "11월 14일".
    const std::string started = fields_of(log_rows().at(0))[2];
    const std::string day = std::to_string(std::stoi(started.substr(5, 2))) + "월 " +
                            std::to_string(std::stoi(started.substr(8, 2))) + "일";
    EXPECT_EQ(g()._last_checkup_line(), "지난 확인: " + day) << "a stopped one counts too";
    *now_ += std::chrono::hours(24 * 27);
    EXPECT_EQ(g()._last_checkup_line(), "지난 확인: " + day);
    *now_ += std::chrono::hours(24 * 2);
    EXPECT_EQ(g()._last_checkup_line(), "지난 확인: " + day + " · 다시 확인할 때가 되었습니다.");
}

}  // namespace
}  // namespace engine_test
