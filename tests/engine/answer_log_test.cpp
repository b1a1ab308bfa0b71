/*
 * Checks the log that gets one row per answer: first the text of a row made straight from a
 * record, then the files a played game leaves behind. The game tests send keys and clicks through
 * the SDL queue, end the session by closing or Escape, and read the logs back. Start time and
 * session id tie the rows together. The last test takes the log folder away and expects play to go
 * on.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "logs/answer_logger.h"

namespace engine_test {
namespace {

namespace keys = gfx::keys;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// Cuts the text at each CR LF. A tail without one is not returned but fails the check: "a\r\nb"
// gives one line and leaves start at 3 while the size is 4.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

// Begins with one empty field, so empty columns keep their place: "a,,b" gives three fields and
// "a," gives two. Quotes are not understood; the offered words share one column because they are
// joined with semicolons.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

TEST(AnswerLogLine, ColumnsInOrder) {
    // The 67 is in tenths of a second and is written as 6.7. Session, strength and mode are not
    // given here, so the row shows their defaults: empty, 100 and training.
    logs::AnswerRecord r{"2025-03-14T10:02:05", "2025-03-14T10:02:14", 15, 3, "elder", "sad",
                            {"worried", "sad", "calm", "happy"}, "worried", false, 67, ""};
    EXPECT_EQ(logs::answer_log_line("novari_53_emotion_recognition", r),
              "novari_53_emotion_recognition,2025-03-14T10:02:05,2025-03-14T10:02:14,15,3,elder,sad,"
              "worried;sad;calm;happy,worried,0,6.7,,,100,training\r\n")
        << "a guest's row has an empty player";
    r.player = "3f9c01ab";
    r.session = "0123456789abcdef0123456789abcdef";
    r.strength = 40;
    r.mode = "checkup";
    EXPECT_EQ(logs::answer_log_line("novari_53_emotion_recognition", r),
              "novari_53_emotion_recognition,2025-03-14T10:02:05,2025-03-14T10:02:14,15,3,elder,sad,"
              "worried;sad;calm;happy,worried,0,6.7,3f9c01ab,0123456789abcdef0123456789abcdef,40,checkup\r\n");
    EXPECT_EQ(logs::tenths_text(0), "0.0");
    EXPECT_EQ(logs::tenths_text(123), "12.3");
    // A time below zero, as when the clock is set back, is written as 0.0.
    EXPECT_EQ(logs::tenths_text(-4), "0.0");
}

// Every reading of the wall clock is 1.25 s after the one before.
class AnswerLogTest : public EngineTest {
protected:
    game::Game& make_with_ticking_clock() {
        auto o = options();
        // Held by a shared pointer so that copies of the clock function move one and the same
        // time. The clock must be in the options before the game is built from them.
        auto now = std::make_shared<system_clock::time_point>(std::chrono::seconds(1'700'000'000));
        o.wall_clock = [now] {
            *now += milliseconds(1250);
            return *now;
        };
        game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(42));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return *game_;
    }
    std::string answers_text() { return read_file(log_dir / "novari_53_emotion_recognition_answers.csv"); }
};

TEST_F(AnswerLogTest, OneRowPerAnswerTiedToItsSessionRow) {
    make_with_ticking_clock();
    push_key(keys::SPACE);
    frame();
    struct Expected {
        std::string person, mood, options, chosen, correct;
    };
    std::vector<Expected> expected;
    for (int q = 0; q < 5; ++q) {
        // The question is copied into expected before answer() is called, because answer() runs
        // the feedback to its end and by then another question may be open.
        const game::Trial& t = *levels().current_trial;
        const bool right = q % 2 == 0;
        const int chosen = right ? right_index() : wrong_index();
        std::string options;
        for (const std::string& key : t.option_keys) options += (options.empty() ? "" : ";") + key;
        expected.push_back({t.person, t.mood, options, t.option_keys[static_cast<std::size_t>(chosen)], right ? "1" : "0"});
        answer(right);
    }
    ASSERT_EQ(g().state, "level_complete");
    push_quit();
    frame();

    const std::vector<std::string> sessions = log_rows();
    ASSERT_EQ(sessions.size(), 1u);
    // Column 2 of the session row is its start; column 1 holds the status.
    const std::string started_at = fields_of(sessions[0])[2];

    const std::vector<std::string> lines = lines_of(answers_text());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,"
                        "player,session,strength,mode");
    const std::string session = fields_of(lines[1])[12];
    EXPECT_EQ(session.size(), 32u) << "128 bits as hex";
    for (std::size_t q = 0; q < 5; ++q) {
        const std::vector<std::string> f = fields_of(lines[q + 1]);
        ASSERT_EQ(f.size(), 15u) << lines[q + 1];
        EXPECT_EQ(f[12], session) << "one id for the session";
        EXPECT_EQ(f[0], "novari_53_emotion_recognition");
        EXPECT_EQ(f[1], started_at);
        // The times are written with the largest unit first and a fixed width, so comparing the
        // texts compares the times. A step of 1.25 s is enough to change the whole second.
        EXPECT_GT(f[2], started_at);
        EXPECT_EQ(f[3], "1");
        EXPECT_EQ(f[4], std::to_string(q + 1));
        EXPECT_EQ(f[5], expected[q].person);
        EXPECT_EQ(f[6], expected[q].mood);
        EXPECT_EQ(f[7], expected[q].options);
        EXPECT_EQ(f[8], expected[q].chosen);
        EXPECT_EQ(f[9], expected[q].correct);
        // The clock is read once when the question appears and once at the answer.
        EXPECT_EQ(f[10], "1.3") << "1.25 s, to one decimal";
        EXPECT_EQ(f[11], "") << "a guest played";
        EXPECT_EQ(f[13], "100") << "a guest's faces are full";
        EXPECT_EQ(f[14], "training");
    }
}

TEST_F(AnswerLogTest, TheSessionLogStaysAsItWas) {
    make();
    push_key(keys::SPACE);
    frame();
    answer(true);
    push_key(keys::ESCAPE);
    frame();
    // The fixture's clock stands still, so start and end are equal, the duration is 0 and the
    // whole file can be compared. One right answer before Escape gives no level cleared, 1
    // correct, 0 wrong and a score of 1.
    const std::string text = read_file(log_dir / "novari_53_emotion_recognition_sessions.csv");
    EXPECT_EQ(text,
              "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
              "hints_used,restarts,score\r\n"
              "novari_53_emotion_recognition,stopped," + logs::local_time_text(system_clock::time_point(std::chrono::seconds(1'700'000'000))) +
                  "," + logs::local_time_text(system_clock::time_point(std::chrono::seconds(1'700'000'000))) +
                  ",0,ko,0,1,0,0,0,1\r\n");
    EXPECT_EQ(lines_of(answers_text()).size(), 2u);
}

TEST_F(AnswerLogTest, AnAnswerLogThatCannotBeWrittenNeverStopsTheGame) {
    // The log folder lies under a plain file: nothing can be made there.
    std::ofstream(log_dir / "file") << "x";
    auto o = options();
    o.log_dir = log_dir / "file" / "logs";
    game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(42));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Capturing starts once the game is built, so only what is said while playing is counted.
    testing::internal::CaptureStderr();
    push_key(keys::SPACE);
    frame();
    answer(true);
    answer(false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(g().total_trials, 2);
    std::size_t lines = 0;
    // Counts how often the message appears: two answers that could not be written, two messages.
    for (std::size_t at = said.find("answer log"); at != std::string::npos; at = said.find("answer log", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << said;
}

}  // namespace
}  // namespace engine_test
