#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "voice/voice.h"

// A voice whose system speech service is opened and spoken to on a thread of
// its own. Opening a service can take seconds (speech-dispatcher starts its
// server and lists thousands of voices to find a Korean one), and even a
// message to it is a round trip to another process: the frame loop waits for
// neither.
namespace voice {

// A system speech service once opened with a Korean voice. Both calls return
// while the speech goes on.
class SpeechService {
public:
    virtual ~SpeechService() = default;
    // Stops what is being said, then speaks text.
    virtual void say(const std::string& text) = 0;
    virtual void stop() = 0;
    // True while the service is still saying what it was last given.
    virtual bool speaking() = 0;
};

class VoiceWorker : public Voice {
public:
    // Runs on the worker's thread: the service with a Korean voice, or
    // nothing when there is none. The service is used and destroyed on that
    // same thread (COM on Windows wants that).
    using Opener = std::function<std::unique_ptr<SpeechService>()>;

    explicit VoiceWorker(Opener open);
    // Silences the service and ends the thread.
    ~VoiceWorker() override;
    VoiceWorker(const VoiceWorker&) = delete;
    VoiceWorker& operator=(const VoiceWorker&) = delete;

    VoiceStatus status() const override { return status_.load(); }
    void say(const std::string& text) override { request(text); }
    void stop() override { request(std::string()); }
    bool speaking() const override { return speaking_.load(); }
    void wait_until_idle() override;

private:
    // Only the latest request counts: each one stops whatever came before,
    // so one the service has not yet had is simply replaced. Empty is stop.
    void request(std::string text);
    void run(const Opener& open);

    std::atomic<VoiceStatus> status_{VoiceStatus::opening};
    // From a request to say something until the service has said it all;
    // the worker asks the service every SPEAKING_POLL while it speaks.
    std::atomic<bool> speaking_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::string> next_;
    bool busy_ = true;  // opening, or carrying out a request
    bool quitting_ = false;
    std::thread thread_;  // last: starts once everything above is set
};

}  // namespace voice
