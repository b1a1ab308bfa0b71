#include "ui/focus.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "gfx/keys.h"
#include "pixel_probe.h"

namespace {

using gfx::Rect;
using ui::move_rect_focus;
namespace keys = gfx::keys;

constexpr std::array<int, 4> ARROWS{keys::LEFT, keys::RIGHT, keys::UP, keys::DOWN};

// The answer buttons of the two screen sizes, two to a row.
const std::vector<Rect> WIDE{{160, 436, 548, 126}, {732, 436, 548, 126}, {160, 586, 548, 126}, {732, 586, 548, 126}};
const std::vector<Rect> SMALL{{40, 436, 498, 121}, {562, 436, 498, 121}, {40, 581, 498, 121}, {562, 581, 498, 121}};

// A 10 x 10 rect whose centre is (x, y).
Rect at(int x, int y) { return {x - 5, y - 5, 10, 10}; }

struct Moves {
    int from;
    std::array<int, 4> to;  // Left, Right, Up, Down
};

struct LayoutCase {
    const char* name;
    std::vector<Rect> rects;
    std::vector<Moves> moves;
};

class ButtonLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ButtonLayouts, ArrowsMoveBetweenButtons) {
    const LayoutCase& c = GetParam();
    for (const Moves& m : c.moves) {
        for (std::size_t k = 0; k < ARROWS.size(); ++k) {
            EXPECT_EQ(move_rect_focus(c.rects, m.from, ARROWS[k]), m.to[k]) << "from " << m.from << ", arrow " << k;
        }
    }
}

const std::vector<Moves> FOUR_MOVES{{0, {0, 1, 0, 2}}, {1, {0, 1, 1, 3}}, {2, {2, 3, 0, 2}}, {3, {2, 3, 1, 3}}};
const std::vector<Moves> THREE_MOVES{{0, {0, 1, 0, 2}}, {1, {0, 1, 1, 2}}, {2, {2, 1, 0, 2}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonLayouts,
    ::testing::Values(LayoutCase{"four_wide", WIDE, FOUR_MOVES}, LayoutCase{"four_small", SMALL, FOUR_MOVES},
                      LayoutCase{"three_wide", {WIDE[0], WIDE[1], WIDE[2]}, THREE_MOVES},
                      LayoutCase{"three_small", {SMALL[0], SMALL[1], SMALL[2]}, THREE_MOVES}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

TEST(MoveRectFocus, EmptyListStaysAtZero) {
    for (int key : {keys::LEFT, keys::RIGHT, keys::UP, keys::DOWN, keys::SPACE})
        EXPECT_EQ(move_rect_focus({}, 3, key), 0);
}

TEST(MoveRectFocus, SingleRectStaysPut) {
    for (int key : ARROWS) EXPECT_EQ(move_rect_focus({at(50, 50)}, 0, key), 0);
}

TEST(MoveRectFocus, BadIndexCountsAsFirst) {
    for (std::optional<int> bad : {std::optional<int>{7}, std::optional<int>{4}, std::optional<int>{-1},
                                   std::optional<int>{INT_MIN}, std::optional<int>{}}) {
        EXPECT_EQ(move_rect_focus(WIDE, bad, keys::RIGHT), 1);
        EXPECT_EQ(move_rect_focus(WIDE, bad, keys::DOWN), 2);
    }
}

TEST(MoveRectFocus, NearerAlongTheKeyBeatsNearerToTheLine) {
    // A is 100 along and 300 off the line; B is 200 along and on it.
    EXPECT_EQ(move_rect_focus({at(0, 0), at(100, 300), at(200, 0)}, 0, keys::RIGHT), 1);
    EXPECT_EQ(move_rect_focus({at(0, 0), at(300, 100), at(0, 200)}, 0, keys::DOWN), 1);
}

TEST(MoveRectFocus, SameAlongPrefersNearerToTheLine) {
    EXPECT_EQ(move_rect_focus({at(0, 0), at(100, 40), at(100, -10)}, 0, keys::RIGHT), 2);
    EXPECT_EQ(move_rect_focus({at(0, 0), at(-40, -100), at(10, -100)}, 0, keys::UP), 2);
}

TEST(MoveRectFocus, FullTieGoesToLowerIndex) {
    // Equally far along, equally off the line, one above and one below.
    EXPECT_EQ(move_rect_focus({at(0, 0), at(100, -50), at(100, 50)}, 0, keys::RIGHT), 1);
    EXPECT_EQ(move_rect_focus({at(0, 0), at(100, 50), at(100, -50)}, 0, keys::RIGHT), 1);
    EXPECT_EQ(move_rect_focus({at(100, 50), at(100, -50), at(0, 0)}, 2, keys::RIGHT), 0);
}

TEST(MoveRectFocus, SameCentreIsNoDirection) {
    // A rect on the current centre lies in no direction; the fallback decides.
    EXPECT_EQ(move_rect_focus({at(0, 0), at(0, 0), at(-50, 0)}, 0, keys::RIGHT), 0);
    EXPECT_EQ(move_rect_focus({at(0, 0), at(0, 0), at(-50, 0)}, 1, keys::LEFT), 2);
}

TEST(MoveRectFocus, ArrowWithNothingThatWayStays) {
    // The current rect is on the far edge itself, so it keeps the focus ...
    EXPECT_EQ(move_rect_focus({at(0, 0), at(100, 0), at(100, 90)}, 2, keys::RIGHT), 2);
    EXPECT_EQ(move_rect_focus({at(0, 0), at(100, 0), at(100, 90)}, 1, keys::UP), 1);
    // ... unless an earlier rect shares its centre.
    EXPECT_EQ(move_rect_focus({at(0, 0), at(100, 90), at(100, 90)}, 2, keys::RIGHT), 1);
    EXPECT_EQ(move_rect_focus({at(100, 90), at(0, 0), at(100, 90)}, 2, keys::DOWN), 0);
}

TEST(MoveRectFocus, OtherKeysGoToTheBottomRowNearestTheColumn) {
    EXPECT_EQ(move_rect_focus(WIDE, 0, keys::SPACE), 2);
    EXPECT_EQ(move_rect_focus(WIDE, 1, keys::RETURN), 3);
    EXPECT_EQ(move_rect_focus(WIDE, 3, keys::ESCAPE), 3);
    EXPECT_EQ(move_rect_focus({at(12, 0), at(-10, 100), at(10, 100), at(60, 100)}, 0, keys::SPACE), 2);
    // Equally near the column: lower index.
    EXPECT_EQ(move_rect_focus({at(0, 0), at(-10, 100), at(10, 100)}, 0, keys::SPACE), 1);
    // Only the exact bottom row counts, not a rect one pixel above it.
    EXPECT_EQ(move_rect_focus({at(0, 0), at(5, 99), at(-30, 100)}, 0, keys::SPACE), 2);
}

TEST(MoveRectFocus, HugeRectsDoNotOverflow) {
    // Centres and differences beyond int, squares beyond 64 bits; must run clean under UBSan.
    const std::vector<Rect> huge{{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                                 {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX},
                                 {INT_MIN, INT_MAX, INT_MAX, INT_MAX},
                                 {0, 0, INT_MIN, INT_MIN}};
    EXPECT_EQ(move_rect_focus(huge, 0, keys::RIGHT), 3);
    EXPECT_EQ(move_rect_focus(huge, 3, keys::RIGHT), 1);
    EXPECT_EQ(move_rect_focus(huge, 1, keys::LEFT), 3);
    // 1's centre is one row above 2's, both past INT_MAX.
    EXPECT_EQ(move_rect_focus(huge, 2, keys::UP), 1);
    for (int from = 0; from < 4; ++from)
        for (int key : {keys::LEFT, keys::RIGHT, keys::UP, keys::DOWN, keys::SPACE}) {
            const int to = move_rect_focus(huge, from, key);
            EXPECT_GE(to, 0);
            EXPECT_LT(to, 4);
        }
}

class FocusRing : public ::testing::Test {
protected:
    const gfx::Color bg = gfx::rgb(252, 249, 253);
    const gfx::Color accent = gfx::rgb(248, 188, 96);
};

TEST_F(FocusRing, SurroundsTheButtonWithAGap) {
    gfx::Surface s = gfx::Surface::opaque(1440, 900);
    s.fill(bg);
    ui::draw_rect_focus(s, WIDE[0], accent);  // grown to (154, 430, 560, 138)

    const int mid_y = 499;
    const int mid_x = 434;
    const auto is_accent = [&](int x, int y) { return probe::same_rgb(s.get_at(x, y), accent); };
    for (int x : {154, 155, 156, 157, 710, 711, 712, 713}) EXPECT_TRUE(is_accent(x, mid_y)) << "column " << x;
    for (int y : {430, 431, 432, 433, 564, 565, 566, 567}) EXPECT_TRUE(is_accent(mid_x, y)) << "row " << y;
    for (int x : {153, 158, 159, 708, 709, 714}) EXPECT_FALSE(is_accent(x, mid_y)) << "column " << x;
    for (int y : {429, 434, 435, 562, 563, 568}) EXPECT_FALSE(is_accent(mid_x, y)) << "row " << y;
    EXPECT_TRUE(probe::same_rgb(s.get_at(159, mid_y), bg));
    EXPECT_TRUE(probe::same_rgb(s.get_at(434, 460), bg)) << "the button's face is left alone";
    EXPECT_FALSE(is_accent(154, 430)) << "rounded corner";
}

// On a scaled screen the same call gives a ring whose line and gap grow with
// the scale, in the screen's own pixels: measured along the button's middle row.
TEST_F(FocusRing, LineAndGapGrowWithTheScale) {
    struct Case {
        double scale;
        int ring_left, line, gap;  // pixels
    };
    // The button at x 160 (layout units); its ring 6 outside it, 4 wide.
    const Case cases[] = {{1.0, 154, 4, 2}, {1.25, 193, 5, 2}, {1.5, 231, 6, 3}, {2.0, 308, 8, 4}};
    for (const Case& c : cases) {
        const auto side = static_cast<int>(800 * c.scale);
        gfx::Surface s = gfx::Surface::opaque(side, side);
        s.set_scale(c.scale);
        s.fill(bg);
        ui::draw_rect_focus(s, {160, 300, 300, 126}, accent);
        const auto row = static_cast<int>(363 * c.scale);
        const auto is_accent = [&](int x) { return probe::same_rgb(s.get_at(x, row), accent); };
        int x = 0;
        while (x < side && !is_accent(x)) ++x;
        const int left = x;
        while (x < side && is_accent(x)) ++x;
        const int line = x - left;
        const int button_left = static_cast<int>(160 * c.scale);
        EXPECT_EQ(left, c.ring_left) << "scale " << c.scale;
        EXPECT_EQ(line, c.line) << "scale " << c.scale;
        EXPECT_EQ(button_left - x, c.gap) << "scale " << c.scale;
        for (int px = x; px < button_left; ++px) EXPECT_TRUE(probe::same_rgb(s.get_at(px, row), bg)) << c.scale;
    }
}

TEST_F(FocusRing, TinyRingStillDraws) {
    gfx::Surface s = gfx::Surface::opaque(40, 40);
    s.fill(bg);
    // Grows to 12 x 12 at (10, 10): radius 8, cut to 6 by the primitive.
    ui::draw_rect_focus(s, {16, 16, 0, 0}, accent);
    EXPECT_TRUE(probe::same_rgb(s.get_at(16, 10), accent));
    EXPECT_TRUE(probe::same_rgb(s.get_at(10, 16), accent));
    EXPECT_FALSE(probe::same_rgb(s.get_at(10, 10), accent));
    EXPECT_TRUE(probe::same_rgb(s.get_at(9, 16), bg));
    EXPECT_TRUE(probe::same_rgb(s.get_at(22, 16), bg));
    EXPECT_TRUE(probe::same_rgb(s.get_at(16, 16), bg));
}

}  // namespace
