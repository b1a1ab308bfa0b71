#pragma once

#include <functional>

namespace os {

// Milliseconds on a clock that never goes back (its start is arbitrary).
double steady_ms();

// Holds a loop to n frames per second. A slow frame is not made up later.
class FrameClock {
public:
    using Now = std::function<double()>;         // milliseconds, monotonic
    using Sleep = std::function<void(double)>;   // milliseconds

    FrameClock();
    FrameClock(Now now, Sleep sleep);

    void tick(int fps);

private:
    Now now_;
    Sleep sleep_;
    double last_ = -1.0;
};

}  // namespace os
