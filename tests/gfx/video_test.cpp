/*
 * Tests the way between the game's fixed layout and the real window, in both directions. Going
 * out, the screen is drawn in layout units, and flip copies it into the window, centred between
 * black bars when the shapes differ. Coming in, SDL events pushed onto the queue are read back
 * through get_events with their positions mapped to the layout. The mapping functions are tested
 * first as plain arithmetic without video; the window tests start video once per suite and begin
 * with an empty event queue.
 */
#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "gfx/keys.h"
#include "gfx/video.h"
#include "sdl_fixture.h"
#include "touch_tap.h"

namespace {

using gfx::Point;
using gfx::Rect;
using gfx::Size;

constexpr Size kScreen{1440, 900};

TEST(Letterbox, FitsTheScreenAspectCentred) {
    struct Case {
        Size window;
        Size screen;
        Rect expected;
    };
    // The screen is scaled to the tighter side and the spare room is halved, rounding down: 1000 x
    // 1000 gives a height of 900 * 1000 / 1440 = 625 and a top of 375 / 2 = 187. A window or
    // screen without area gives an empty rectangle, so nothing is divided by zero.
    const Case cases[] = {
        {kScreen, kScreen, {0, 0, 1440, 900}},
        {{2880, 1800}, kScreen, {0, 0, 2880, 1800}},
        {{1920, 900}, kScreen, {240, 0, 1440, 900}},   // pillarbox
        {{1440, 1200}, kScreen, {0, 150, 1440, 900}},  // letterbox
        {{1000, 1000}, kScreen, {0, 187, 1000, 625}},
        {{1001, 700}, kScreen, {0, 37, 1001, 625}},    // 900*1001/1440 = 625.6, truncated
        {{0, 700}, kScreen, {0, 0, 0, 0}},
        {kScreen, {0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gfx::letterbox(c.window, c.screen), c.expected) << c.window.width << "x" << c.window.height;
    }
}

TEST(WindowToScreen, MapsThroughTheLetterbox) {
    struct Case {
        Size window;
        Point in;
        Point expected;
    };
    // The offset of the bars is taken off first, then the scale: 1001 at double size is 500.5,
    // floored to 500. Points in the bars are not clamped to the edge, so -1 and 1440 tell the
    // caller that the press missed the screen.
    const Case cases[] = {
        {kScreen, {0, 0}, {0, 0}},
        {kScreen, {1439, 899}, {1439, 899}},
        {kScreen, {733, 12}, {733, 12}},
        {{2880, 1800}, {2879, 1799}, {1439, 899}},
        {{2880, 1800}, {1001, 3}, {500, 1}},
        {{1920, 900}, {240, 450}, {0, 450}},
        {{1920, 900}, {1679, 0}, {1439, 0}},
        {{1920, 900}, {239, 10}, {-1, 10}},    // in the black bar: off the screen, floored
        {{1920, 900}, {1680, 10}, {1440, 10}},
        {{1440, 1200}, {100, 149}, {100, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gfx::window_to_screen(c.in, c.window, kScreen), c.expected)
            << c.window.width << "x" << c.window.height << " at " << c.in.x << "," << c.in.y;
    }
}

TEST(WindowFractionToScreen, MapsThroughTheLetterbox) {
    struct Case {
        Size window;
        double fx, fy;
        double ex, ey;
    };
    // Fractions of the window become fractions of the screen: 0.125 of 1920 is pixel 240, the left
    // edge of the picture, hence 0. A point in the bar gives a value below 0, as with whole pixels
    // above.
    const Case cases[] = {
        {kScreen, 0.25, 0.75, 0.25, 0.75},
        {{2880, 1800}, 0.5, 0.1, 0.5, 0.1},
        {{1920, 900}, 0.125, 0.5, 0.0, 0.5},
        {{1920, 900}, 0.875, 1.0, 1.0, 1.0},
        {{1920, 900}, 0.0, 0.0, -240.0 / 1440, 0.0},
        {{1440, 1200}, 0.5, 0.5, 0.5, 0.5},
        {{1440, 1200}, 0.5, 0.125, 0.5, 0.0},
    };
    for (const auto& c : cases) {
        const auto [x, y] = gfx::window_fraction_to_screen(c.fx, c.fy, c.window, kScreen);
        EXPECT_NEAR(x, c.ex, 1e-12) << c.window.width << "x" << c.window.height << " " << c.fx;
        EXPECT_NEAR(y, c.ey, 1e-12) << c.window.width << "x" << c.window.height << " " << c.fy;
    }
}

class VideoTest : public gfx_test::SdlTest {
protected:
    static void SetUpTestSuite() { start_video(); }
};

TEST_F(VideoTest, InitIsRepeatableAndTheDisplayIsKnown) {
    // Video was already started for the suite, so these calls show that starting it again does no
    // harm.
    EXPECT_NO_THROW(gfx::init());
    EXPECT_NO_THROW(gfx::init());
    EXPECT_TRUE(gfx::is_started());
    const Size display = gfx::display_size();
    EXPECT_GT(display.width, 0);
    EXPECT_GT(display.height, 0);
}

class WindowTest : public gfx_test::SdlTest {
protected:
    static void SetUpTestSuite() { start_video(); }
    // The SDL queue is shared by the whole process, so events left by an earlier test would
    // otherwise be counted in the next one.
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // What the last flip() left in the window.
    static gfx::Color shown(gfx::Window& window, int x, int y) {
        // The surface is fetched anew on each call, because SDL drops the old one when the window
        // is resized.
        SDL_Surface* s = SDL_GetWindowSurface(window.sdl());
        if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
        Uint32 p = 0;
        // Rows are pitch bytes apart, which may be more than the width times 4. The copy reads the
        // pixel as one 32-bit value, so the window surface must have 4 bytes per pixel.
        std::memcpy(&p, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        gfx::Color c;
        // SDL reports alpha 255 for a format without an alpha channel, which is why the expected
        // colours are opaque.
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    // Takes the event by value and SDL copies it into the queue, so a test can change its own
    // event and push it again. A result of 1 means it was queued; 0 would mean a filter dropped
    // it.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};

TEST_F(WindowTest, ScreenKeepsItsSizeAndFlipCopiesIt) {
    gfx::Window window({160, 100}, true, "test");
    ASSERT_EQ(window.screen().get_size(), (std::pair{160, 100}));
    EXPECT_FALSE(window.screen().has_alpha());
    window.screen().fill(gfx::Color{10, 20, 30, 255});
    // Marks the last pixel, so a copy that stops one row or column short is noticed.
    window.screen().fill_rect({159, 99, 1, 1}, gfx::Color{200, 0, 0, 255});
    window.flip();
    EXPECT_EQ(shown(window, 0, 0), (gfx::Color{10, 20, 30, 255}));
    EXPECT_EQ(shown(window, 159, 99), (gfx::Color{200, 0, 0, 255}));
}

// On a scaled display the window has the scale's pixels for each layout
// unit, shown one to one, and a press comes back in layout units.
TEST_F(WindowTest, ScaledWindowDrawsInPixelsAndMapsPressesToUnits) {
    gfx::Window window({160, 100}, true, "test", 1.5);
    ASSERT_EQ(window.window_size(), (Size{240, 150}));
    ASSERT_EQ(window.screen().get_size(), (std::pair{160, 100}));
    EXPECT_EQ(window.screen().pixel_size(), (std::pair{240, 150}));
    window.screen().fill(gfx::Color{10, 20, 30, 255});
    // The last unit starts at 159 * 1.5 = 238.5, rounded to 239, and ends at 240, so it is one
    // pixel wide. The check at 238 shows that it does not start earlier.
    window.screen().fill_rect({159, 99, 1, 1}, gfx::Color{200, 0, 0, 255});
    window.flip();
    EXPECT_EQ(shown(window, 238, 148), (gfx::Color{10, 20, 30, 255}));
    EXPECT_EQ(shown(window, 239, 149), (gfx::Color{200, 0, 0, 255}));

    // Opening the window queues events of its own, which would upset the exact count below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 239;
    e.button.y = 75;
    push(e);
    const std::vector<gfx::Event> events = window.get_events();
    ASSERT_EQ(events.size(), 1u);
    // 239 / 1.5 is 159.3, floored to 159, the last unit, and 75 / 1.5 is 50.
    EXPECT_EQ(events[0].pos, (Point{159, 50}));
}

TEST_F(WindowTest, ResizedWindowShowsTheScreenPillarboxed) {
    gfx::Window window({160, 100}, true, "test");
    window.screen().fill(gfx::Color{0, 200, 0, 255});
    // The picture keeps its 160 pixels and is centred in 320, which leaves 80 on either side:
    // columns 0 to 79 and 240 to 319 are black. The checks sit on both sides of these edges.
    SDL_SetWindowSize(window.sdl(), 320, 100);
    if (window.window_size() != Size{320, 100}) GTEST_SKIP() << "this video driver does not resize";
    window.flip();
    EXPECT_EQ(window.screen().get_size(), (std::pair{160, 100}));
    for (const int x : {0, 79, 240, 319}) EXPECT_EQ(shown(window, x, 50), (gfx::Color{0, 0, 0, 255})) << x;
    for (const int x : {80, 160, 239}) EXPECT_EQ(shown(window, x, 50), (gfx::Color{0, 200, 0, 255})) << x;
}

TEST_F(WindowTest, EventsArriveMappedAndRepeatsAreDropped) {
    gfx::Window window({1440, 900}, true, "test");
    SDL_SetWindowSize(window.sdl(), 1920, 900);
    if (window.window_size() != Size{1920, 900}) GTEST_SKIP() << "this video driver does not resize";
    // The resize has queued window events by now; they go before the test pushes its own.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    push(e);
    e.key.repeat = 1;  // held down: dropped
    push(e);
    // Clearing the event drops the repeat flag and the key fields. SDL_Event is a union, so old
    // bytes would otherwise be read as fields of the next type.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 240;
    e.button.y = 450;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = 0.875f;
    e.tfinger.y = 0.5f;
    push(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(e);
    e = {};
    e.type = SDL_USEREVENT;  // nothing the game acts on
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_KP_ENTER;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    std::vector<gfx::Event> events;
    // Events the game does not act on may still come through as Other, so they are left out before
    // counting. Of the eight pushed, the key repeat and the user event do not count, which leaves
    // six.
    for (const auto& ev : window.get_events()) {
        if (ev.type != gfx::EventType::Other) events.push_back(ev);
    }
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, gfx::EventType::KeyDown);
    EXPECT_EQ(events[0].key, gfx::keys::SPACE);
    EXPECT_EQ(events[1].type, gfx::EventType::MouseButtonDown);
    EXPECT_EQ(events[1].button, 1);
    // The window has bars of 240 pixels at the sides, so a press at 240 is column 0. The finger at
    // 0.875 of 1920 is pixel 1680, the right edge of the picture, hence 1.0.
    EXPECT_EQ(events[1].pos, (Point{0, 450}));
    EXPECT_EQ(events[2].type, gfx::EventType::FingerDown);
    // A missing coordinate becomes -9, far from the expected value, so it fails the check without
    // reading an empty optional.
    EXPECT_NEAR(events[2].x.value_or(-9), 1.0, 1e-6);
    EXPECT_NEAR(events[2].y.value_or(-9), 0.5, 1e-6);
    EXPECT_EQ(events[3].type, gfx::EventType::MouseWheel);
    EXPECT_EQ(events[3].wheel_y, 2) << "SDL's y as it comes, flipped by the user's setting or not";
    EXPECT_EQ(events[4].type, gfx::EventType::KeyDown);
    EXPECT_EQ(events[4].key, gfx::keys::KP_ENTER);
    EXPECT_EQ(events[5].type, gfx::EventType::Quit);
    // The first call emptied the queue, so an event is not delivered twice.
    EXPECT_TRUE(window.get_events().empty());
}

TEST_F(WindowTest, ATapIsOneFingerAndAMouseStaysAMouse) {
    gfx::Window window({1440, 900}, true, "test");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The tap queues five SDL events, among them a mouse press made by SDL at the same place.
    // Counting that press too would make one tap act twice, so the finger-down is the one that
    // stays.
    gfx_test::push_touch_tap(720, 225, 1440, 900);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;  // a real mouse: which is its device number
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 200;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;  // a mouse press SDL made into a finger: the press above already counted
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    push(e);

    std::vector<gfx::Event> presses;
    for (const auto& ev : window.get_events()) {
        if (ev.type != gfx::EventType::Other) presses.push_back(ev);
    }
    // One press for the tap and one for the mouse, in the order they were queued. The tap at (720,
    // 225) is 0.5 and 0.25 of the window, which has the screen's own shape and therefore no bars
    // to take off.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].type, gfx::EventType::FingerDown);
    EXPECT_NEAR(presses[0].x.value_or(-9), 0.5, 1e-6);
    EXPECT_NEAR(presses[0].y.value_or(-9), 0.25, 1e-6);
    EXPECT_EQ(presses[1].type, gfx::EventType::MouseButtonDown);
    EXPECT_EQ(presses[1].pos, (Point{300, 200}));
}

}  // namespace
