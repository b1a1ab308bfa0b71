#include "voice/voice_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What the service heard, filled on the worker's thread.
struct ServiceLog {
    std::mutex mutex;
    std::vector<std::string> calls;
    // Whether the words last said are still being said; the test ends them.
    std::atomic<bool> talking{false};
    void add(std::string call) {
        const std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> taken() {
        const std::lock_guard lock(mutex);
        return std::exchange(calls, {});
    }
};

class FakeService : public voice::SpeechService {
public:
    explicit FakeService(std::shared_ptr<ServiceLog> log) : log_(std::move(log)) {}
    void say(const std::string& text) override {
        log_->talking = true;
        log_->add("say: " + text);
    }
    void stop() override {
        log_->talking = false;
        log_->add("stop");
    }
    bool speaking() override { return log_->talking; }

private:
    std::shared_ptr<ServiceLog> log_;
};

// An opener that waits until the test lets it go on: the service is then
// "still opening" for as long as the test likes, with no clock involved.
struct HeldOpener {
    std::promise<bool> go;  // true: a service speaks Korean; false: none
    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    voice::VoiceWorker::Opener opener() {
        return [this, ready = go.get_future().share()]() -> std::unique_ptr<voice::SpeechService> {
            if (!ready.get()) return nullptr;
            return std::make_unique<FakeService>(log);
        };
    }
};

TEST(VoiceWorker, CallsReturnWhileTheServiceOpensAndOnlyTheLatestRequestIsSpoken) {
    HeldOpener held;
    voice::VoiceWorker voice(held.opener());
    EXPECT_EQ(voice.status(), voice::VoiceStatus::opening);
    // None of these waits for the service, which is not even open yet.
    voice.say("첫 번째 문항");
    voice.stop();
    voice.say("두 번째 문항");
    held.go.set_value(true);
    voice.wait_until_idle();
    EXPECT_EQ(voice.status(), voice::VoiceStatus::ready);
    EXPECT_EQ(held.log->taken(), std::vector<std::string>{"say: 두 번째 문항"});

    voice.stop();
    voice.wait_until_idle();
    EXPECT_EQ(held.log->taken(), std::vector<std::string>{"stop"});
}

// Speaking from the request, on the caller's side at once, until the
// service has said it all; a stop ends it as well.
TEST(VoiceWorker, SpeaksFromTheRequestUntilTheServiceHasSaidItAll) {
    HeldOpener held;
    voice::VoiceWorker voice(held.opener());
    EXPECT_FALSE(voice.speaking());
    voice.say("긴 말");
    EXPECT_TRUE(voice.speaking()) << "before the service has even opened";
    held.go.set_value(true);
    voice.wait_until_idle();
    EXPECT_TRUE(voice.speaking());
    held.log->talking = false;
    // The worker looks again within its poll; the test waits for that on
    // the worker's own word, not on a clock.
    while (voice.speaking()) std::this_thread::yield();
    voice.say("또 긴 말");
    EXPECT_TRUE(voice.speaking());
    voice.stop();
    EXPECT_FALSE(voice.speaking());
}

TEST(VoiceWorker, NoKoreanVoiceIsNoneAndSilent) {
    HeldOpener held;
    voice::VoiceWorker voice(held.opener());
    voice.say("들리지 않는 말");
    held.go.set_value(false);
    voice.wait_until_idle();
    EXPECT_EQ(voice.status(), voice::VoiceStatus::none);
    EXPECT_FALSE(voice.speaking());
    voice.say("역시 들리지 않는 말");
    voice.wait_until_idle();
    EXPECT_FALSE(voice.speaking());
    EXPECT_TRUE(held.log->taken().empty());
}

TEST(VoiceWorker, AnOpenerThatThrowsIsNoVoice) {
    voice::VoiceWorker voice([]() -> std::unique_ptr<voice::SpeechService> { throw std::runtime_error("no"); });
    voice.wait_until_idle();
    EXPECT_EQ(voice.status(), voice::VoiceStatus::none);
}

TEST(VoiceWorker, TheEndSilencesTheService) {
    HeldOpener held;
    {
        voice::VoiceWorker voice(held.opener());
        held.go.set_value(true);
        voice.say("끝나기 전의 말");
        voice.wait_until_idle();
    }
    EXPECT_EQ(held.log->taken(), (std::vector<std::string>{"say: 끝나기 전의 말", "stop"}));
}

TEST(VoiceWorker, EndsWhileTheServiceIsStillOpening) {
    HeldOpener held;
    auto voice = std::make_unique<voice::VoiceWorker>(held.opener());
    voice->say("말");
    // The end waits for the opening, then says nothing more than the stop.
    std::thread release([&held] { held.go.set_value(true); });
    voice.reset();
    release.join();
    const std::vector<std::string> calls = held.log->taken();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "stop");
}

}  // namespace
