#include <gtest/gtest.h>

#include <cmath>

#include "os/frame_pacer.h"

namespace {

// Game frames run in `seconds` of refreshes at `hz`, each refresh late by
// `jitter_ms` on every other one.
int frames_in(double hz, double seconds, double jitter_ms = 0.0) {
    os::FramePacer pacer(60);
    int frames = 0;
    const int refreshes = static_cast<int>(std::lround(hz * seconds));
    for (int i = 0; i < refreshes; ++i) {
        const double now = 5000.0 + i * 1000.0 / hz + (i % 2 == 1 ? jitter_ms : 0.0);
        if (pacer.due(now)) ++frames;
    }
    return frames;
}

TEST(FramePacer, SixtyGameFramesASecondAtAnyFasterRefresh) {
    const struct {
        double hz;
        int frames;  // in 10 s
    } cases[] = {
        {60.0, 600}, {75.0, 600}, {90.0, 600}, {120.0, 600}, {144.0, 600}, {240.0, 600},
        {59.94, 599},  // a display a little slower than 60 Hz runs at its own rate
        {30.0, 300},   // a slow display: a frame at every refresh, never two
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(frames_in(c.hz, 10.0), c.frames, 1) << c.hz << " Hz";
    }
}

TEST(FramePacer, JitterAtSixtyHertzDropsNoFrame) {
    for (double jitter : {-3.0, -1.0, 1.0, 3.0}) {
        EXPECT_EQ(frames_in(60.0, 10.0, jitter), 600) << jitter << " ms";
    }
}

TEST(FramePacer, AStallIsNotMadeUpAfterwards) {
    os::FramePacer pacer(60);
    const double step = 1000.0 / 144;
    double now = 0.0;
    int frames = 0;
    for (int i = 0; i < 144; ++i, now += step) frames += pacer.due(now) ? 1 : 0;
    now += 500.0;  // the tab was busy for half a second
    int after_stall = 0;
    for (int i = 0; i < 144; ++i, now += step) after_stall += pacer.due(now) ? 1 : 0;
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_NEAR(after_stall, 60, 1);
}

// A loop woken from a rest runs its frame at the first refresh, however
// soon after the last frame, and then keeps 60 a second.
TEST(FramePacer, ARestartRunsTheNextRefreshAtOnce) {
    os::FramePacer pacer(60);
    const double step = 1000.0 / 144;
    ASSERT_TRUE(pacer.due(0.0));
    EXPECT_FALSE(pacer.due(step)) << "not due without a restart";
    pacer.restart();
    EXPECT_TRUE(pacer.due(2 * step));
    int frames = 0;
    for (int i = 3; i < 3 + 144; ++i) frames += pacer.due(i * step) ? 1 : 0;
    EXPECT_NEAR(frames, 60, 1);
}

}  // namespace
