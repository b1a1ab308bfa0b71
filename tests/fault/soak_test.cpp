#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "engine_fixture.h"
#include "fault_support.h"
#include "game/levels.h"

namespace fault_test {
namespace {

using engine_test::push_click;
using engine_test::push_key;
namespace keys = gfx::keys;

// Whole games back to back in one process, as a day at a care home would
// play them. Every frame runs the real event handling and update. Drawing
// is the costly part (1000 games are over 7 million frames, and the faces,
// drawn live, take four fifths of the time when drawn as often as below),
// so the first ten games and the last one draw the first and the last frame
// of every question and every other screen once; every tenth game between
// draws one question and its feedback per level, turn about, and every
// fourth level's summary, and the rest draw only the menu and the end, which
// still puts every face and every screen through the renderer thousands of
// times.
class SoakTest : public engine_test::EngineTest {
protected:
    // One frame without drawing.
    bool frame_no_draw() {
        const bool running = g().handle_events();
        g().frame_update();
        now_ms += FRAME_MS;
        return running;
    }

    // Answers the open question with a click or with the arrow keys and
    // Return, then runs frames until the feedback has run out.
    void answer_one(std::mt19937& random, int question, bool draw) {
        ASSERT_EQ(g().state(), engine::GameState::playing);
        if (draw) g().render();
        const int count = static_cast<int>(g().option_rects().size());
        ASSERT_GT(count, 0);
        if (question % 2 == 0) {
            const gfx::Rect r = g().option_rects()[static_cast<std::size_t>(static_cast<int>(random() % 4) % count)];
            push_click(r.centerx(), r.centery());
        } else {
            static constexpr int arrows[] = {keys::LEFT, keys::RIGHT, keys::UP, keys::DOWN};
            push_key(arrows[random() % 4]);
            push_key(keys::RETURN);
        }
        ASSERT_TRUE(frame_no_draw());
        ASSERT_EQ(g().state(), engine::GameState::feedback);
        if (draw) g().render();
        int frames = 1;
        while (g().state() == engine::GameState::feedback && frames < 10 * gamedata::FEEDBACK_DURATION) {
            ASSERT_TRUE(frame_no_draw());
            frames += 1;
        }
        ASSERT_EQ(frames, gamedata::FEEDBACK_DURATION) << "the feedback lasts its frames, no more, no less";
    }

    enum class Drawn { every_screen, one_question_a_level, menu_and_end };

    void play_whole_game(std::mt19937& random, Drawn drawn) {
        const bool draw_all = drawn == Drawn::every_screen;
        const bool draw_some = drawn == Drawn::one_question_a_level;
        ASSERT_EQ(g().state(), engine::GameState::menu);
        g().render();
        push_key(keys::SPACE);
        ASSERT_TRUE(frame_no_draw());
        for (int level = 0; level < gamedata::TOTAL_LEVELS; ++level) {
            for (int q = 0; q < gamedata::TRIALS_PER_LEVEL; ++q) {
                const bool draw = draw_all || (draw_some && q == level % gamedata::TRIALS_PER_LEVEL);
                ASSERT_NO_FATAL_FAILURE(answer_one(random, level * gamedata::TRIALS_PER_LEVEL + q, draw));
            }
            if (draw_all || (draw_some && level % 4 == 0)) g().render();
            if (level + 1 < gamedata::TOTAL_LEVELS) {
                ASSERT_EQ(g().state(), engine::GameState::level_complete);
                push_key(keys::RETURN);
                ASSERT_TRUE(frame_no_draw());
            }
        }
        ASSERT_EQ(g().state(), engine::GameState::game_complete);
        ASSERT_FALSE(g().session_active());
        g().render();
        push_key(keys::SPACE);
        ASSERT_TRUE(frame_no_draw());
    }
};


TEST_F(SoakTest, ManyWholeGamesLogEveryOneAndStayFlat) {
    // Under AddressSanitizer (the Debug build of the test command) a game
    // takes about eight times as long, 1000 games some three minutes, so
    // that build plays 150: still far past the point where anything that
    // piles up per game would show. The Windows build under Wine draws its
    // faces some four times slower (1000 games took nine and a half minutes
    // on two cores), so it plays 400: 300 after its heap has settled.
#ifdef _WIN32
    constexpr int plain_games = 400;
#else
    constexpr int plain_games = 1000;
#endif
    const int games = under_asan() ? 150 : plain_games;
#ifdef __linux__
    // The disk is not what this test is about, and on a real one the syncs
    // of 100,000 answers' rows would take most of its time: a memory file
    // system takes the logs where there is one.
    if (std::filesystem::is_directory("/dev/shm")) {
        std::filesystem::remove_all(log_dir);
        log_dir = "/dev/shm/ondari_soak_" + std::to_string(test_env::process_id());
        std::filesystem::create_directories(log_dir);
    }
#endif
    make();
    std::mt19937 random(2024);
    const auto began = std::chrono::steady_clock::now();
    // Measured from game 100: the faces are drawn into buffers of many sizes,
    // and the Windows heap takes some hundred games to settle around them
    // (under Wine 33.0 MB after game 50, 33.4 after 100, then 34-35 to the
    // thousandth). Anything that piles up per game still shows over the 900
    // games after it.
    const int warm_games = std::min(100, games);
    long long rss_after_warm = -1;
    std::size_t most_pictures = 0;
    for (int n = 1; n <= games; ++n) {
        const Drawn drawn = n <= 10 || n == games ? Drawn::every_screen
                            : n % 10 == 0         ? Drawn::one_question_a_level
                                                  : Drawn::menu_and_end;
        ASSERT_NO_FATAL_FAILURE(play_whole_game(random, drawn)) << "game " << n;
        most_pictures = std::max(most_pictures, g().pictures().size());
        ASSERT_EQ(g().pictures().size(), 0u) << "game " << n << ": the faces are drawn, no picture is read";
        if (n == warm_games) rss_after_warm = resident_bytes();
    }
    const long long rss_end = resident_bytes();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: %d games in %.1f s, resident after game %d: %.1f MB, after game %d: %.1f MB, %zu pictures read, "
                "%d faces drawn\n",
                games, seconds, warm_games, rss_after_warm / 1048576.0, games, rss_end / 1048576.0, most_pictures,
                g().question_face.drawings());

    const LogCheck log = check_log(engine_test::read_file(log_dir / (std::string(GAME_KEY) + "_sessions.csv")));
    EXPECT_TRUE(log.header_first);
    EXPECT_EQ(log.header_count, 1);
    EXPECT_EQ(log.bad_lines, 0) << log.first_bad;
    ASSERT_EQ(log.rows.size(), static_cast<std::size_t>(games));
    for (const auto& row : log.rows) {
        ASSERT_EQ(row[0], GAME_KEY);
        ASSERT_EQ(row[1], "completed");
        ASSERT_EQ(std::stoi(row[7]) + std::stoi(row[8]), gamedata::TOTAL_LEVELS * gamedata::TRIALS_PER_LEVEL)
            << "right plus wrong answers";
        ASSERT_EQ(row[11], row[7]) << "the score is the right answers";
    }

    // The sanitizer's quarantine holds freed memory on purpose, so the
    // figure only means something in the plain build.
    if (!under_asan()) {
        EXPECT_LT(rss_end - rss_after_warm, 2LL * 1024 * 1024) << "resident memory grew between game " << warm_games
                                                          << " and the last";
    }
}

}  // namespace
}  // namespace fault_test
