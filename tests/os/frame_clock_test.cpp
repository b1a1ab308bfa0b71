#include <gtest/gtest.h>

#include <vector>

#include "os/frame_clock.h"

namespace {

// A clock that only moves when told to, and a sleep that moves it.
struct FakeTime {
    double now = 1000.0;
    double oversleep = 0.0;
    std::vector<double> sleeps;

    os::FrameClock clock() {
        return os::FrameClock([this] { return now; },
                               [this](double ms) {
                                   sleeps.push_back(ms);
                                   now += ms + oversleep;
                               });
    }
};

TEST(FrameClock, SleepsOnlyTheRestOfTheFrame) {
    struct Step {
        double work_ms;  // time the frame took before tick()
        int fps;
        double expected_sleep;  // 0: no sleep
    };
    const Step steps[] = {
        {500.0, 60, 0.0},          // first tick: nothing to wait for
        {5.0, 60, 1000.0 / 60 - 5},
        {30.0, 60, 0.0},           // slow frame: no sleep, and not made up next time
        {5.0, 60, 1000.0 / 60 - 5},
        {1000.0 / 60, 60, 0.0},    // exactly on time
        {0.0, 30, 1000.0 / 30},
        {10.0, 0, 0.0},            // no rate: no limit
    };
    FakeTime time;
    os::FrameClock clock = time.clock();
    for (const auto& s : steps) {
        time.sleeps.clear();
        time.now += s.work_ms;
        clock.tick(s.fps);
        if (s.expected_sleep == 0.0) {
            EXPECT_TRUE(time.sleeps.empty()) << "frame of " << s.work_ms << " ms";
        } else {
            ASSERT_EQ(time.sleeps.size(), 1u) << "frame of " << s.work_ms << " ms";
            EXPECT_NEAR(time.sleeps[0], s.expected_sleep, 1e-9);
        }
    }
}

TEST(FrameClock, AnOversleepIsNotChargedToTheNextFrame) {
    FakeTime time;
    time.oversleep = 3.0;
    os::FrameClock clock = time.clock();
    clock.tick(60);
    for (int frame = 0; frame < 3; ++frame) {
        time.sleeps.clear();
        time.now += 5.0;
        clock.tick(60);
        ASSERT_EQ(time.sleeps.size(), 1u);
        EXPECT_NEAR(time.sleeps[0], 1000.0 / 60 - 5, 1e-9) << frame;
    }
}

}  // namespace
