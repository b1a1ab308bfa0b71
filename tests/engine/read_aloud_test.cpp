#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/spoken_texts.h"
#include "gamedata/constants.h"
#include "engine_fixture.h"
#include "settings/preferences.h"

namespace {

class RecordingVoice;

// What the stand-in voices were told, in order: "say: <text>" or "stop".
struct Heard {
    std::vector<std::string> calls;
    // The status a voice opened from now on starts with.
    voice::VoiceStatus status = voice::VoiceStatus::ready;
    int opened = 0;
    RecordingVoice* latest = nullptr;
    // How long the voice's words last, in the test's frames (-1: the voice
    // never tells that they ended); the frame now and when the last began.
    int words_frames = 0;
    int frame = 0;
    int said_at = -1;
    // Words that began while others were still being said.
    int cut_off = 0;
};

class RecordingVoice : public voice::Voice {
public:
    explicit RecordingVoice(std::shared_ptr<Heard> heard) : heard_(std::move(heard)), status_(heard_->status) {
        heard_->latest = this;
    }
    ~RecordingVoice() override {
        if (heard_->latest == this) heard_->latest = nullptr;
    }
    voice::VoiceStatus status() const override { return status_; }
    void say(const std::string& text) override {
        if (speaking()) ++heard_->cut_off;
        heard_->calls.push_back("say: " + text);
        heard_->said_at = heard_->frame;
    }
    void stop() override {
        heard_->calls.push_back("stop");
        heard_->said_at = -1;
    }
    bool speaking() const override {
        if (heard_->said_at < 0) return false;
        return heard_->words_frames < 0 || heard_->frame - heard_->said_at < heard_->words_frames;
    }
    void settle(voice::VoiceStatus status) { status_ = status; }

private:
    std::shared_ptr<Heard> heard_;
    voice::VoiceStatus status_;
};

std::string say(const std::string& text) { return "say: " + text; }

class ReadAloudTest : public engine_test::EngineTest {
protected:
    game::Game& make_reading(bool web = false) {
        game_.reset();
        engine::EngineOptions o = options(1440, 900, web);
        o.open_voice = [h = heard] {
            ++h->opened;
            return std::make_unique<RecordingVoice>(h);
        };
        game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(42));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        frame();
        return *game_;
    }
    void key(int k) {
        engine_test::push_key(k);
        frame();
    }
    const engine::ChoiceTrial& trial() { return *g().level_manager->get_current_trial(); }
    // The question as it must sound, spelled out here rather than built by
    // the code under test.
    std::string question_words() {
        static const char* const PLACES[] = {"첫째", "둘째", "셋째", "넷째"};
        std::string words = "이 분은 어떤 마음일까요?";
        for (std::size_t i = 0; i < trial().options.size(); ++i) {
            words += std::string(" ") + PLACES[i] + ", " + trial().options[i] + ".";
        }
        return words;
    }
    // The wrong answer's words for the current question.
    std::string wrong_words() {
        return "눈썹과 입 모양을 다시 보세요. 정답은 " + trial().options[static_cast<std::size_t>(trial().correct_index)] +
               "입니다.";
    }
    std::vector<std::string> take_calls() { return std::exchange(heard->calls, {}); }
    settings::Preferences preferences() { return settings::Preferences(logs::LogPlace(log_dir)); }

    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(ReadAloudTest, OffByDefaultNothingIsOpenedOrSaid) {
    make_reading();
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::off);
    reach("level_complete");
    EXPECT_EQ(heard->opened, 0);
    EXPECT_TRUE(heard->calls.empty());
}

TEST_F(ReadAloudTest, ReadsTheQuestionAFocusMoveTheAnswerAndTheLevelsEnd) {
    face_onset = true;  // the face's movement holds no reading up
    make_reading();
    key(gfx::keys::S);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::on);
    // The start button is the first thing said after the switch's word.
    EXPECT_EQ(take_calls(), std::vector<std::string>{say("소리로 듣기를 켰습니다. 시작하기. ‘시작하기’를 누르면 시작합니다.")});

    key(gfx::keys::SPACE);
    ASSERT_EQ(g().state, "playing");
    ASSERT_EQ(trial().options.size(), 3u);
    const std::string first_question = question_words();
    EXPECT_TRUE(g()._face_moving());
    EXPECT_EQ(take_calls(), std::vector<std::string>{say(first_question)});

    // Right moves the ring to the second answer, Down from there to the
    // third (below the first); each move reads the answer it lands on.
    key(gfx::keys::RIGHT);
    key(gfx::keys::DOWN);
    EXPECT_EQ(g().keyboard_focus_index, 2);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{say("둘째, " + trial().options[1] + "."),
                                                       say("셋째, " + trial().options[2] + ".")}));

    key(gfx::keys::R);
    EXPECT_EQ(take_calls(), std::vector<std::string>{say(first_question)});

    // A right answer, then the next question once the message has run its
    // full time: reading holds nothing up.
    answer(true);
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(g().level_manager->get_level_info().question, 2);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{say("맞았습니다."), say(question_words())}));

    // A wrong answer reads the table's message and names the right answer.
    std::string wrong = wrong_words();
    answer(false);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{say(wrong), say(question_words())}));

    answer(true);
    answer(true);
    take_calls();
    wrong = wrong_words();
    answer(false);
    EXPECT_EQ(g().state, "level_complete");
    EXPECT_EQ(take_calls(), (std::vector<std::string>{say(wrong),
                                                       say("단계를 마쳤습니다. 5문제 중 3문제를 맞혔습니다.")}));
}

TEST_F(ReadAloudTest, FeedbackTimeIsTheSameWithReadingOn) {
    make_reading();
    key(gfx::keys::S);
    key(gfx::keys::SPACE);
    key(gfx::keys::SPACE);  // answers the first option
    ASSERT_EQ(g().state, "feedback");
    frames(gamedata::FEEDBACK_DURATION - 2);
    EXPECT_EQ(g().state, "feedback");
    frame();
    EXPECT_EQ(g().state, "playing");
}

// Each case leaves a screen while something may still be read; the next
// screen must silence it (or speak over it), never let it run on.
TEST_F(ReadAloudTest, AScreenChangeCancelsWhatIsBeingRead) {
    struct Case {
        const char* from;
        int key;
        const char* to;
        bool new_words;  // the next screen has words of its own
    };
    const Case cases[] = {
        {"playing", gfx::keys::ESCAPE, "menu", true},
        {"feedback", gfx::keys::ESCAPE, "menu", true},
        {"level_complete", gfx::keys::SPACE, "playing", true},
        {"game_complete", gfx::keys::SPACE, "menu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::filesystem::remove(log_dir / settings::PREFERENCES_FILE);  // each case starts off
        make_reading();
        key(gfx::keys::S);
        reach(c.from);
        take_calls();
        key(c.key);
        ASSERT_EQ(g().state, c.to);
        const std::vector<std::string> calls = take_calls();
        ASSERT_EQ(calls.size(), 1u) << ::testing::PrintToString(calls);
        if (c.new_words) {
            EXPECT_EQ(calls[0], say(c.to == std::string("menu") ? "시작하기. ‘시작하기’를 누르면 시작합니다." : question_words()));
        } else {
            EXPECT_EQ(calls[0], "stop");
        }
    }
}

TEST_F(ReadAloudTest, GameEndAndTheSwitchTurnedOff) {
    make_reading();
    key(gfx::keys::S);
    reach("game_complete");
    const std::vector<std::string> calls = take_calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), say("모든 단계를 마쳤습니다. 모두 " + std::to_string(g().total_trials) + "문제 중 " +
                                std::to_string(g().total_score) + "문제를 맞혔습니다."));

    key(gfx::keys::SPACE);
    take_calls();
    key(gfx::keys::S);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::off);
    EXPECT_EQ(take_calls(), std::vector<std::string>{"stop"});
    key(gfx::keys::SPACE);
    EXPECT_TRUE(heard->calls.empty());
}

TEST_F(ReadAloudTest, TheSwitchIsKeptOnTheDevicePerPerson) {
    make_reading();
    key(gfx::keys::S);
    EXPECT_EQ(preferences().get("read_aloud", ""), true);
    EXPECT_EQ(preferences().get("read_aloud", "resident-7"), std::nullopt);

    // The next run starts with it on: the menu's start button is read
    // first, then the first question.
    take_calls();
    game_.reset();
    make_reading();
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::on);
    EXPECT_EQ(heard->opened, 2);
    EXPECT_EQ(take_calls(), std::vector<std::string>{say("시작하기. ‘시작하기’를 누르면 시작합니다.")});
    key(gfx::keys::SPACE);
    EXPECT_EQ(take_calls(), std::vector<std::string>{say(question_words())});

    // A person with no choice of their own starts with it off; their choice
    // is kept beside the device's.
    g().read_aloud.use_person("resident-7");
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::off);
    g().read_aloud.toggle();
    EXPECT_EQ(preferences().get("read_aloud", "resident-7"), true);
    g().read_aloud.toggle();
    EXPECT_EQ(preferences().get("read_aloud", "resident-7"), false);
    EXPECT_EQ(preferences().get("read_aloud", ""), true);
}

TEST_F(ReadAloudTest, WithoutAKoreanVoiceTheSwitchSaysSoAndTheGamePlaysOn) {
    heard->status = voice::VoiceStatus::none;
    make_reading();
    key(gfx::keys::S);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::no_voice);
    EXPECT_FALSE(g().read_aloud.on());
    EXPECT_EQ(preferences().get("read_aloud", ""), std::nullopt);
    EXPECT_EQ(g().ui_renderer->read_aloud, screens::ReadAloudSwitch::no_voice);

    reach("level_complete");
    EXPECT_EQ(g().state, "level_complete");
    EXPECT_TRUE(heard->calls.empty());

    // Pressed again, it looks for a voice afresh.
    key(gfx::keys::SPACE);
    key(gfx::keys::ESCAPE);
    heard->status = voice::VoiceStatus::ready;
    key(gfx::keys::S);
    EXPECT_EQ(heard->opened, 2);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::on);
}

TEST_F(ReadAloudTest, AVoiceStillOpeningShowsOnUntilItKnows) {
    heard->status = voice::VoiceStatus::opening;
    make_reading();
    key(gfx::keys::S);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::on);
    EXPECT_EQ(preferences().get("read_aloud", ""), std::nullopt);
    ASSERT_NE(heard->latest, nullptr);
    heard->latest->settle(voice::VoiceStatus::none);
    frame();
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::no_voice);
    EXPECT_EQ(preferences().get("read_aloud", ""), std::nullopt);

    // A platform that offers no voice object at all is the same.
    make_reading();
    g().read_aloud = engine::ReadAloud([] { return nullptr; }, std::nullopt);
    key(gfx::keys::S);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::no_voice);
}

TEST_F(ReadAloudTest, TheReadAgainButtonReadsTheQuestionAndIsNoAnswer) {
    make_reading();
    key(gfx::keys::S);
    key(gfx::keys::SPACE);
    take_calls();
    const gfx::Rect button = g().read_again_rect;
    EXPECT_TRUE(g().board_rect.contains({button.x, button.y}));
    EXPECT_TRUE(g().board_rect.contains({button.right() - 1, button.bottom() - 1}));
    now_ms += 1000.0;
    engine_test::push_click(button.centerx(), button.centery());
    frame();
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(g().total_trials, 0);
    EXPECT_EQ(take_calls(), std::vector<std::string>{say(question_words())});

    // Drawn on the board, in its own colour, clear of the face.
    const gfx::Color corner_inside = g().screen.get_at(button.x + 20, button.y + 8);
    EXPECT_EQ(corner_inside, gamedata::COLORS.SOFT_BLUE);

    // Off, the same spot is only the board: a press there does nothing.
    g().read_aloud.set_on(false);
    EXPECT_EQ(take_calls(), std::vector<std::string>{"stop"});
    frame();
    EXPECT_EQ(g().screen.get_at(button.x + 20, button.y + 8), gamedata::COLORS.WHITE);
    now_ms += 1000.0;
    engine_test::push_click(button.centerx(), button.centery());
    frame();
    EXPECT_EQ(g().total_trials, 0);
    EXPECT_TRUE(heard->calls.empty());
}

TEST_F(ReadAloudTest, TheBrowserBuildLeavesTheSwitchToThePage) {
    make_reading(true);
    key(gfx::keys::S);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::off);
    EXPECT_EQ(heard->opened, 0);
    g().read_aloud.set_on(true);
    key(gfx::keys::SPACE);
    EXPECT_EQ(take_calls(), std::vector<std::string>{say(question_words())});
    // The page keeps the switch; nothing is written beside the logs.
    EXPECT_FALSE(std::filesystem::exists(log_dir / settings::PREFERENCES_FILE));
    // The button's label is one more text for the page, after the answers'.
    const auto& blocks = g()._web_content_blocks;
    ASSERT_EQ(blocks.size(), trial().options.size() + 1);
    EXPECT_EQ(blocks.back().text, "다시 듣기");
    EXPECT_EQ(blocks.back().x, g().read_again_rect.x);
    EXPECT_EQ(blocks.back().w, g().read_again_rect.width);
}

// Read aloud, the answer's message stays until its words have ended: with
// words of 3 s the next question's words come after them, on both builds; a
// voice that never tells is given 10 s; short words keep the message's own
// time. (Off, the time is that of FeedbackShowsForSeventyOneFrames...)
TEST_F(ReadAloudTest, TheAnswersMessageStaysUntilItsWordsHaveEnded) {
    struct Case {
        const char* name;
        bool web;
        int words_frames;
        int message_frames;  // frames the message shows, the answer's own first
    };
    const Case cases[] = {
        {"3 s of words", false, 3 * gamedata::FPS, 3 * gamedata::FPS},
        {"3 s of words, browser", true, 3 * gamedata::FPS, 3 * gamedata::FPS},
        {"a voice that never ends", false, -1, engine::FEEDBACK_SPOKEN_LIMIT_FRAMES - 1},
        {"short words", false, gamedata::FPS / 2, gamedata::FEEDBACK_DURATION - 1},
        {"short words, browser", true, gamedata::FPS / 2, gamedata::FPS - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard->words_frames = c.words_frames;
        std::filesystem::remove(log_dir / settings::PREFERENCES_FILE);  // each case starts off
        make_reading(c.web);
        if (c.web) {
            g().read_aloud.set_on(true);
        } else {
            key(gfx::keys::S);
        }
        key(gfx::keys::SPACE);
        ASSERT_EQ(g().state, "playing");
        // The first question's words run out before the answer.
        for (int i = 0; i < 700; ++i) ++heard->frame;
        take_calls();
        heard->cut_off = 0;
        const bool right = right_index() == 0;
        const std::string message = right ? std::string("맞았습니다.") : wrong_words();
        engine_test::push_key(gfx::keys::SPACE);
        int shown = 0;
        do {
            frame();
            ++heard->frame;
            if (g().state == "feedback") ++shown;
        } while (g().state != "playing" && shown < 1000);
        EXPECT_EQ(shown, c.message_frames);
        const std::vector<std::string> calls = take_calls();
        ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
        EXPECT_EQ(calls[0], say(message));
        EXPECT_EQ(calls[1], say(question_words()));
        if (c.words_frames < 0) {
            EXPECT_LE(shown, 10 * gamedata::FPS) << "never more than 10 s";
            // The question before never ended either: the message and the
            // next question each stop what was being said.
            EXPECT_EQ(heard->cut_off, 2);
        } else {
            EXPECT_EQ(heard->cut_off, 0) << "the message was heard to its end";
        }
    }
}

TEST(SpokenTexts, PlacesBeyondTheSixthAndAQuestionWithoutPrompt) {
    const gamedata::LanguageManager lang;
    engine::ChoiceTrial trial;
    for (int i = 0; i < 8; ++i) trial.options.push_back("보기" + std::to_string(i + 1));
    EXPECT_EQ(engine::spoken_option(trial, 5, lang), "여섯째, 보기6.");
    EXPECT_EQ(engine::spoken_option(trial, 6, lang), "7번째, 보기7.");
    EXPECT_EQ(engine::spoken_option(trial, 8, lang), "");
    trial.options.resize(2);
    EXPECT_EQ(engine::spoken_question(trial, lang), "첫째, 보기1. 둘째, 보기2.");
}

}  // namespace
