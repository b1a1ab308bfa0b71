#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "voice/voice.h"

// The platform's own voice, where it has no Korean one: on Linux a
// speech-dispatcher that is absent (its address points at nothing, so no
// server is started for the test either), under Wine a speech API without
// voices. The switch says so, stays off, and the game plays on.
namespace {

class SystemVoiceTest : public engine_test::EngineTest {};

TEST_F(SystemVoiceTest, WithoutAKoreanVoiceTheSwitchSaysSoAndTheGamePlaysOn) {
#ifndef _WIN32
    const std::string nowhere = "unix_socket:" + (log_dir / "no_speech_dispatcher.sock").string();
    test_env::set_env("SPEECHD_ADDRESS", nowhere.c_str());
#endif
    voice::Voice* voice = nullptr;
    engine::EngineOptions o = options();
    o.open_voice = [&voice] {
        std::unique_ptr<voice::Voice> opened = voice::open_korean_voice();
        voice = opened.get();
        return opened;
    };
    game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(7));
    frame();
    engine_test::push_key(gfx::keys::S);
    frame();
    ASSERT_NE(voice, nullptr);
    voice->wait_until_idle();
    frame();
    if (voice->status() == voice::VoiceStatus::ready) GTEST_SKIP() << "this machine speaks Korean";
    EXPECT_EQ(voice->status(), voice::VoiceStatus::none);
    EXPECT_EQ(g().read_aloud.state(), screens::ReadAloudSwitch::no_voice);
    EXPECT_EQ(g().ui_renderer->read_aloud, screens::ReadAloudSwitch::no_voice);

    reach("level_complete");
    EXPECT_EQ(g().state, "level_complete");
    engine_test::push_key(gfx::keys::SPACE);
    frame();
    EXPECT_EQ(g().level_manager->get_level_info().level, 2);
}

}  // namespace
