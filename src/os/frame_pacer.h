#pragma once

namespace os {

// Paces a loop that the display drives, one call per refresh, to a fixed
// number of game frames per second. On a 60 Hz display every refresh runs a
// frame, at 120 Hz every other one, at 144 Hz two in five; a display slower
// than the game runs a frame at every refresh and never two at once, so a
// slow device stretches the game's time rather than skipping frames.
class FramePacer {
public:
    explicit FramePacer(int fps);

    // Whether the refresh at this time (milliseconds, monotonic) runs a frame.
    bool due(double now_ms);
    // The next refresh runs a frame whenever it comes, and the due times
    // start again from it: for a loop that asked for no refreshes for a
    // while and was woken by input, which must not wait for a due time.
    void restart() { started_ = false; }

private:
    double period_;
    double next_ = 0.0;
    bool started_ = false;
};

}  // namespace os
