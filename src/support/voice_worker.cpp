/*
 * Speaks texts on a thread of its own, so that callers of request do not wait for the speech
 * service. The service is opened, used and stopped on that thread alone. Requests pass through a
 * single slot, next_, guarded by the mutex together with busy_ and quitting_.
 */
#include "support/voice_worker.h"

#include <utility>

namespace support {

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
        // A text still waiting is replaced, not queued: after quick requests for A, B and C, B is
        // never spoken if C arrives before the worker takes it.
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

    std::unique_lock lock(mutex_);
    while (true) {
        if (!next_ && !quitting_) {
            busy_ = false;
            idle_.notify_all();
            wake_.wait(lock, [this] { return next_.has_value() || quitting_; });
        }
        // Quitting comes before a waiting text, which is then dropped unspoken.
        if (quitting_) break;
        const std::string text = std::move(*next_);
        next_.reset();
        // The service is called without the lock, so a new request can be stored meanwhile; busy_
        // stays true until the slot is found empty.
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

}  // namespace support
