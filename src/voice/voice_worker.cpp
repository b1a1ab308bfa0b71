#include "voice/voice_worker.h"

#include <chrono>
#include <utility>

namespace voice {

namespace {

constexpr std::chrono::milliseconds SPEAKING_POLL{50};

}  // namespace

VoiceWorker::VoiceWorker(Opener open) : thread_([this, open = std::move(open)] { run(open); }) {}

VoiceWorker::~VoiceWorker() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void VoiceWorker::request(std::string text) {
    {
        const std::lock_guard lock(mutex_);
        // Set here, on the caller's thread: the caller sees it speaking at
        // once, before the worker has passed the words on.
        speaking_.store(!text.empty());
        next_ = std::move(text);
        busy_ = true;
    }
    wake_.notify_all();
}

void VoiceWorker::wait_until_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ || quitting_; });
}

void VoiceWorker::run(const Opener& open) {
    std::unique_ptr<SpeechService> service;
    try {
        service = open();
    } catch (...) {
        // A service that fails to open is no voice; the game goes on.
    }
    status_.store(service ? VoiceStatus::ready : VoiceStatus::none);
    if (!service) speaking_.store(false);

    std::unique_lock lock(mutex_);
    while (true) {
        if (!next_ && !quitting_) {
            busy_ = false;
            idle_.notify_all();
            const auto woken = [this] { return next_.has_value() || quitting_; };
            // While the service speaks, it is asked now and then whether it
            // has ended; a request in between wakes the worker at once.
            while (speaking_.load() && service && !woken()) {
                if (wake_.wait_for(lock, SPEAKING_POLL, woken)) break;
                lock.unlock();
                bool still = false;
                try {
                    still = service->speaking();
                } catch (...) {
                    // A service that cannot tell has ended, as far as the game waits.
                }
                lock.lock();
                if (!still && !next_) speaking_.store(false);
            }
            if (!service) speaking_.store(false);
            wake_.wait(lock, woken);
        }
        if (quitting_) break;
        const std::string text = std::move(*next_);
        next_.reset();
        lock.unlock();
        if (service) {
            try {
                if (text.empty()) {
                    service->stop();
                } else {
                    service->say(text);
                }
            } catch (...) {
                // A failed message is a silence, never a stop of the game.
            }
        }
        lock.lock();
    }
    busy_ = false;
    idle_.notify_all();
    lock.unlock();
    if (service) {
        try {
            service->stop();
        } catch (...) {
            // The program ends all the same.
        }
    }
}

}  // namespace voice
