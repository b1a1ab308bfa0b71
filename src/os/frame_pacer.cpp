#include "os/frame_pacer.h"

namespace os {

namespace {

// Refresh times jitter; a refresh this close before the due time still runs
// the frame, so a 60 Hz display never drops one of the game's 60.
constexpr double kEarlyShare = 0.25;

}  // namespace

FramePacer::FramePacer(int fps) : period_(fps > 0 ? 1000.0 / fps : 0.0) {}

bool FramePacer::due(double now_ms) {
    if (started_ && now_ms < next_ - period_ * kEarlyShare) return false;
    // The due times step by whole periods, so the rate averages out exactly
    // whatever the refresh rate; after a stall they start again from now
    // instead of running the missed frames.
    next_ = (started_ && now_ms < next_ + period_) ? next_ + period_ : now_ms + period_;
    started_ = true;
    return true;
}

}  // namespace os
