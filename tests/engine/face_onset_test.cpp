// A new question's face moves from rest to its expression over
// FACE_ONSET_FRAMES frames, drawn in each, and then stays still; the setting
// turns the movement off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/question_face.h"
#include "engine_fixture.h"
#include "faces/face_drawer.h"

namespace engine_test {
namespace {

// Mean channel difference between the board's face (256 px, its corner at
// (592, 142) on the 1440 x 900 screen) and a face drawn here, on white.
double board_differs_from(const gfx::Surface& screen, const engine::TrialFace& face, double strength) {
    const gfx::Surface want = faces::draw_face(face.person, face.mood, face.picture, strength, 256);
    long long sum = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const gfx::Color w = want.get_at(x, y), s = screen.get_at(592 + x, 142 + y);
            const auto on_white = [&](int c) { return (c * w.a + 255 * (255 - w.a)) / 255; };
            sum += std::abs(on_white(w.r) - s.r) + std::abs(on_white(w.g) - s.g) + std::abs(on_white(w.b) - s.b);
        }
    }
    return static_cast<double>(sum) / (3.0 * 256 * 256);
}

class FaceOnsetTest : public EngineTest {
protected:
    // Starts a game and runs the first question's first frame through the
    // loop both builds use; returns its face.
    engine::TrialFace first_question(bool onset, bool web = false) {
        face_onset = onset;
        make(1440, 900, web);
        g().frame_draw = [this, own = g().frame_draw] {
            ++draws;
            own();
        };
        g().run_frame();
        push_key(gfx::keys::SPACE);
        draws = 0;
        g().run_frame();
        EXPECT_EQ(g().state, gamedata::GAME_STATES.PLAYING);
        return *levels().current_trial->face;
    }
    int draws = 0;
};

TEST_F(FaceOnsetTest, TheFaceMovesFromRestToItsExpressionDrawnEveryFrameThenRests) {
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "browser" : "desktop");
        const engine::TrialFace face = first_question(true, web);
        ASSERT_NE(face.mood, "calm") << "the seed's first question must show a moving face";
        if (!web) {
            EXPECT_LT(board_differs_from(g().screen, face, 0.0), 1.0) << "first the face at rest";
            EXPECT_GT(board_differs_from(g().screen, face, 1.0), 2.0);
        }
        // Each frame draws the face a step further; only the last few, where
        // the easing moves it less than a thousandth, show nothing new.
        int frames_run = 1, drawn_in_a_row = 1;
        while (!g().at_rest() && frames_run < 200) {
            const int before = draws;
            g().run_frame();
            ++frames_run;
            if (draws > before && drawn_in_a_row == frames_run - 1) drawn_in_a_row = frames_run;
        }
        EXPECT_GE(drawn_in_a_row, engine::FACE_ONSET_FRAMES * 3 / 4) << "drawn in every frame while it moves";
        EXPECT_LE(frames_run, engine::FACE_ONSET_FRAMES + 2) << "and at rest once still";
        const int onset_draws = draws;
        EXPECT_FALSE(g()._face_moving());
        if (!web) {
            EXPECT_LT(board_differs_from(g().screen, face, face.strength), 1.0) << "ending at the expression";
        }
        for (int i = 0; i < 30; ++i) g().run_frame();
        EXPECT_EQ(draws, onset_draws) << "a still face is not drawn again";
    }
}

TEST_F(FaceOnsetTest, EasesOutAndAnswersAreTakenWhileItMoves) {
    // Quick at first, slowing to a stop.
    EXPECT_EQ(engine::face_onset_share(0), 0.0);
    EXPECT_GT(engine::face_onset_share(engine::FACE_ONSET_FRAMES / 4), 0.5);
    EXPECT_LT(engine::face_onset_share(engine::FACE_ONSET_FRAMES - 1), 1.0);
    EXPECT_EQ(engine::face_onset_share(engine::FACE_ONSET_FRAMES), 1.0);

    first_question(true);
    for (int i = 0; i < 5; ++i) g().run_frame();
    ASSERT_TRUE(g()._face_moving());
    now_ms += 1000.0;  // past the double-press guard
    const gfx::Rect r = g().option_rects.at(static_cast<std::size_t>(right_index()));
    push_click(r.centerx(), r.centery());
    g().run_frame();
    EXPECT_EQ(g().state, gamedata::GAME_STATES.FEEDBACK);
    EXPECT_EQ(g().total_trials, 1);

    // Calm is the face at rest: it has nowhere to move to.
    levels().current_trial->face->mood = "calm";
    g()._prepare_trial();
    EXPECT_FALSE(g()._face_moving());
}

TEST_F(FaceOnsetTest, WithTheOnsetOffTheExpressionShowsAtOnce) {
    const engine::TrialFace face = first_question(false);
    EXPECT_LT(board_differs_from(g().screen, face, face.strength), 1.0);
    EXPECT_TRUE(g().at_rest() || (g().run_frame(), g().at_rest()));
    for (int i = 0; i < 30; ++i) g().run_frame();
    EXPECT_EQ(draws, 1) << "drawn once, and still";
    EXPECT_EQ(g().question_face.drawings(), 1);
}

}  // namespace
}  // namespace engine_test
