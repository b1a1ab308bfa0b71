/*
 * Pins the integer arithmetic of Rect with tables of inputs and expected results: growing about
 * the centre, point containment, placing by an anchor and intersection. Together the cases fix the
 * half-open convention, in which the right and bottom edges lie outside, and the direction in
 * which odd sizes round.
 */
#include <gtest/gtest.h>

#include "gfx/rect.h"

namespace {

using gfx::Anchor;
using gfx::Point;
using gfx::Rect;

TEST(RectInflate, GrowsAndShrinksAboutTheCentreRoundingHalvesDown) {
    struct Case {
        Rect in;
        int dx, dy;
        Rect out;
    };
    // The position moves by half the growth, rounded down, and the size takes all of it. For 13, x
    // goes from 100 to 94 and the width from 200 to 213, so 6 pixels are added on the left and 7
    // on the right.
    const Case cases[] = {
        {{100, 50, 200, 80}, 24, 24, {88, 38, 224, 104}},
        {{100, 50, 200, 80}, 13, 7, {94, 47, 213, 87}},     // odd growth: the extra pixel goes right/down
        {{100, 50, 200, 80}, -10, -20, {105, 60, 190, 60}},
        {{100, 50, 200, 80}, -7, -3, {104, 52, 193, 77}},   // -7/2 rounds toward -inf: x moves by 4
        {{0, 0, 10, 10}, -20, 0, {10, 0, -10, 10}},         // over-shrunk: empty, not an error
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.in.inflate(c.dx, c.dy), c.out) << c.dx << "," << c.dy;
    }
    EXPECT_TRUE((Rect{0, 0, 10, 10}).inflate(-20, 0).empty());
}

TEST(RectContains, LeftAndTopEdgesInRightAndBottomOut) {
    // Covers x from 10 to 39 and y from 20 to 59.
    const Rect r{10, 20, 30, 40};
    const std::pair<Point, bool> cases[] = {
        {{10, 20}, true},  {{39, 59}, true},  {{40, 20}, false}, {{10, 60}, false},
        {{9, 30}, false},  {{20, 19}, false}, {{39, 20}, true},  {{10, 59}, true},
    };
    for (const auto& [p, inside] : cases) {
        EXPECT_EQ(r.contains(p), inside) << p.x << "," << p.y;
    }
    EXPECT_FALSE((Rect{5, 5, 0, 10}).contains({5, 5}));
}

TEST(RectAnchored, PlacesTheAnchorOnThePoint) {
    struct Case {
        Anchor anchor;
        Point p;
        int w, h;
        Rect out;
    };
    // Centring halves the size rounding down: 720 - 301 / 2 is 720 - 150 = 570, and 120 - 67 / 2
    // is 120 - 33 = 87.
    const Case cases[] = {
        {Anchor::Center, {720, 120}, 301, 67, {570, 87, 301, 67}},
        {Anchor::Center, {720, 450}, 300, 66, {570, 417, 300, 66}},
        {Anchor::MidTop, {720, 10}, 301, 67, {570, 10, 301, 67}},
        {Anchor::TopRight, {1420, 20}, 100, 30, {1320, 20, 100, 30}},
        {Anchor::TopLeft, {5, 6}, 7, 8, {5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rect::anchored(c.anchor, c.p, c.w, c.h), c.out) << static_cast<int>(c.anchor);
    }
    // Centring and reading back the centre agree for odd sizes.
    EXPECT_EQ(Rect::anchored(Anchor::Center, {720, 120}, 301, 67).center(), (Point{720, 120}));
}

TEST(RectIntersect, OverlapOrEmpty) {
    const Rect a{0, 0, 100, 50};
    EXPECT_EQ(a.intersect({90, 40, 20, 20}), (Rect{90, 40, 10, 10}));
    EXPECT_EQ(a.intersect({-10, -10, 200, 200}), a);
    EXPECT_TRUE(a.intersect({100, 0, 10, 10}).empty());  // touching edges share no pixel
    EXPECT_TRUE(a.intersect({200, 200, 10, 10}).empty());
}

}  // namespace
