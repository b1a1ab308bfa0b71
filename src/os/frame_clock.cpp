#include "os/frame_clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace os {

double steady_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

namespace {

void sleep_ms(double ms) {
    if (ms > 0.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

FrameClock::FrameClock() : FrameClock(steady_ms, sleep_ms) {}

FrameClock::FrameClock(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FrameClock::tick(int fps) {
    if (last_ >= 0.0 && fps > 0) {
        const double frame = 1000.0 / fps;
        const double spent = now_() - last_;
        if (spent < frame) sleep_(frame - spent);
    }
    // Noted after the sleep: time lost to a slow frame is never made up later.
    last_ = now_();
}

}  // namespace os
