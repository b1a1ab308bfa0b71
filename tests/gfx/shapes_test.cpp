/*
 * Verifies the drawing of rounded rectangles and of the white wash by reading pixels back. Rounded
 * shapes are compared with a slow per-pixel rule kept in this test, or checked along rows, columns
 * and short walks for border, fill and gaps. The wash is compared with values computed from its
 * blending formula, on opaque screens and on a picture with alpha.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/color.h"
#include "gfx/surface.h"
#include "sdl_fixture.h"

namespace {

using gfx::Color;
using gfx::Rect;
using gfx::Surface;

// The three colours differ from one another, so a pixel's colour tells whether it was left alone,
// drawn as border or drawn as fill.
constexpr Color kBackground{20, 40, 60, 255};
constexpr Color kInk{250, 200, 10, 255};
constexpr Color kFill{255, 255, 255, 255};

// The filled shape pixel by pixel, written from the rule rather than from
// spans: a corner pixel stays when its centre lies in the quarter circle
// whose centre is r pixels in from both edges.
bool in_filled(const Rect& rect, int radius, int px, int py) {
    if (!rect.contains({px, py})) return false;
    // The radius is limited to half the shorter side, rounded down, so that opposite corners
    // cannot overlap: 100 on a 41 by 41 square becomes 20.
    const int r = std::min(radius, std::min(rect.width, rect.height) / 2);
    if (r <= 0) return true;
    const double cx = px + 0.5;
    const double cy = py + 0.5;
    // These lines pass through the centres of the corner circles. Between them a pixel has no
    // distance on that axis, so the straight sides are kept whole.
    const double left = rect.x + r, right = rect.right() - r, top = rect.y + r, bottom = rect.bottom() - r;
    const double dx = cx < left ? left - cx : (cx > right ? cx - right : 0.0);
    const double dy = cy < top ? top - cy : (cy > bottom ? cy - bottom : 0.0);
    // For the rect at 10,10 with radius 12, pixel 13,13 has its centre 8.5 from both lines, and
    // 144.5 exceeds 144, so it is out. Pixel 14,13 gives 56.25 + 72.25 = 128.5 and is in.
    return dx * dx + dy * dy <= static_cast<double>(r) * r;
}

// An outline is the filled shape minus a smaller one set in by t on each side. When t is too
// large, as 30 is for a height of 50, the inner rect holds no pixel and the outline becomes the
// full shape.
bool in_outline(const Rect& rect, int radius, int t, int px, int py) {
    const int r = std::min(radius, std::min(rect.width, rect.height) / 2);
    const Rect inner{rect.x + t, rect.y + t, rect.width - 2 * t, rect.height - 2 * t};
    // Reducing the inner radius by t keeps both arcs on the same centre, so the border is equally
    // thick around the corner. A line thicker than the radius gives the inner shape square
    // corners.
    return in_filled(rect, r, px, py) && !in_filled(inner, std::max(r - t, 0), px, py);
}

class RoundedRectTest : public gfx_test::SdlTest {
protected:
    // As a member, the canvas is still alive when TearDown() writes the kept surfaces.
    Surface canvas = Surface::opaque(120, 90);
    void SetUp() override {
        canvas.fill(kBackground);
        keep(canvas, "canvas");
    }
};

struct ShapeCase {
    Rect rect;
    // Zero asks for a filled shape; a positive value is the border thickness, measured inward from
    // the rect's edge.
    int line_width;
    int radius;
};

std::string describe(const ShapeCase& c) {
    return "rect " + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + " " + std::to_string(c.rect.width) +
           "x" + std::to_string(c.rect.height) + " line " + std::to_string(c.line_width) + " radius " +
           std::to_string(c.radius);
}

TEST_F(RoundedRectTest, MatchesThePixelRuleIncludingClipping) {
    // Besides radii that are zero, ordinary and too large, the table has rects that cross the
    // canvas edges, one without width and a single pixel whose line is thicker than itself.
    const ShapeCase cases[] = {
        {{10, 10, 80, 50}, 0, 0},     {{10, 10, 80, 50}, 0, 1},    {{10, 10, 80, 50}, 0, 12},
        {{11, 7, 81, 51}, 0, 18},     {{10, 10, 80, 40}, 0, 30},   {{10, 10, 41, 41}, 0, 100},
        {{10, 10, 80, 50}, 1, 12},    {{10, 10, 80, 50}, 2, 18},   {{11, 7, 81, 51}, 4, 18},
        {{10, 10, 80, 50}, 5, 3},     {{10, 10, 80, 50}, 30, 10},  {{10, 10, 80, 50}, 2, 0},
        {{-20, -15, 70, 60}, 0, 25},  {{80, 60, 70, 60}, 3, 25},   {{-5, 30, 200, 20}, 2, 8},
        {{10, 10, 0, 30}, 0, 5},      {{10, 10, 1, 1}, 3, 5},
    };
    for (const auto& c : cases) {
        // Each case needs a clean background, since pixels left by the previous shape would count
        // as drawn.
        canvas.fill(kBackground);
        gfx::draw_rounded_rect(canvas, kInk, c.rect, c.line_width, c.radius);
        // Stops reporting a case after five wrong pixels, so one bad shape does not flood the log.
        int wrong = 0;
        for (int y = 0; y < canvas.height() && wrong < 5; ++y) {
            for (int x = 0; x < canvas.width() && wrong < 5; ++x) {
                const bool want = c.line_width <= 0 ? in_filled(c.rect, c.radius, x, y)
                                                    : in_outline(c.rect, c.radius, c.line_width, x, y);
                // Compares in both directions: an ink pixel outside the shape fails just as a
                // background pixel inside it does.
                if ((canvas.get_at(x, y) == kInk) != want) {
                    ++wrong;
                    ADD_FAILURE() << describe(c) << ": pixel " << x << "," << y << " should be "
                                  << (want ? "drawn" : "background");
                }
            }
        }
        if (wrong > 0) return;  // keep this canvas for the PNG
    }
}

TEST_F(RoundedRectTest, RadiusBeyondHalfTheShorterSideIsReducedToIt) {
    const Rect rect{10, 10, 100, 40};
    // Half of the shorter side is 20, so asking for 30 must give the same picture as the explicit
    // 20 below.
    gfx::draw_rounded_rect(canvas, kInk, rect, 0, 30);
    Surface reference = Surface::opaque(120, 90);
    reference.fill(kBackground);
    gfx::draw_rounded_rect(reference, kInk, rect, 0, 20);
    keep(reference, "radius20");
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) ASSERT_EQ(canvas.get_at(x, y), reference.get_at(x, y)) << x << "," << y;
    }
    // With a true radius of 30 the arc would still be curving at the middle row; with 20 it reaches the side.
    EXPECT_EQ(canvas.get_at(10, 30), kInk);
    EXPECT_EQ(canvas.get_at(10, 10), kBackground);
    // With radius 20 this pixel's centre is 13.5 and 19.5 from the circle's centre; 562.5 exceeds
    // 400, so it stays background.
    EXPECT_EQ(canvas.get_at(16, 10), kBackground);
}

// Walking in from each side of the rect, every row and column must meet
// background (outside the arc), then border, then fill, with no background
// between border and fill.
TEST_F(RoundedRectTest, OutlineOverFillLeavesNoGap) {
    const Rect rect{15, 12, 90, 64};
    // The fill goes first and the border over it with the same rect and radius, since the fill
    // would otherwise cover the border.
    gfx::draw_rounded_rect(canvas, kFill, rect, 0, 18);
    gfx::draw_rounded_rect(canvas, kInk, rect, 2, 18);
    // Serves rows and columns alike: at maps an index along the line to the pixel's colour, and n
    // is the line's length.
    const auto check_line = [&](int n, auto at, const std::string& what) {
        int i = 0;
        while (i < n && at(i) == kBackground) ++i;
        // A line of nothing but background has no border to check.
        if (i == n) return;
        EXPECT_EQ(at(i), kInk) << what << " starts without border at " << i;
        int last = n - 1;
        while (last >= 0 && at(last) == kBackground) --last;
        EXPECT_EQ(at(last), kInk) << what << " ends without border at " << last;
        for (int k = i; k <= last; ++k) {
            // A failed ASSERT leaves only this lambda, so the remaining rows and columns are still
            // checked.
            ASSERT_NE(at(k), kBackground) << what << " has a hole at " << k;
        }
    };
    for (int y = rect.y; y < rect.bottom(); ++y) {
        check_line(rect.width, [&](int i) { return canvas.get_at(rect.x + i, y); }, "row " + std::to_string(y));
    }
    for (int x = rect.x; x < rect.right(); ++x) {
        check_line(rect.height, [&](int i) { return canvas.get_at(x, rect.y + i); }, "column " + std::to_string(x));
    }
    // The four corner pixels lie outside the arcs and keep the background.
    for (const auto& [x, y] : {std::pair{rect.x, rect.y}, {rect.right() - 1, rect.y}, {rect.x, rect.bottom() - 1},
                               {rect.right() - 1, rect.bottom() - 1}}) {
        EXPECT_EQ(canvas.get_at(x, y), kBackground) << x << "," << y;
    }
    // Straight sides are exactly two pixels of border.
    EXPECT_EQ(canvas.get_at(rect.centerx(), rect.y + 1), kInk);
    EXPECT_EQ(canvas.get_at(rect.centerx(), rect.y + 2), kFill);
    // The right edge is exclusive, so the border takes right() - 1 and right() - 2, and the fill
    // begins at right() - 3.
    EXPECT_EQ(canvas.get_at(rect.right() - 2, rect.centery()), kInk);
    EXPECT_EQ(canvas.get_at(rect.right() - 3, rect.centery()), kFill);
}

TEST_F(RoundedRectTest, FocusRingAroundAButtonLeavesATwoPixelGap) {
    const Rect button{30, 25, 60, 40};
    gfx::draw_rounded_rect(canvas, kFill, button, 0, 10);
    // Growing by 12 in total puts the ring's outer edge 6 pixels out on each side; 4 of them are
    // line, which leaves 2 for the gap. The radius grows by the same 6, from 10 to 16, so the
    // ring's arcs share their centres with the button's.
    gfx::draw_rounded_rect(canvas, kInk, button.inflate(12, 12), 4, 16);
    // Outward from each side's middle: 0..-1 button edge, then 2 px gap, then 4 px ring.
    struct Walk {
        int x, y, dx, dy;
    };
    const Walk walks[] = {
        {button.x, button.centery(), -1, 0},
        {button.right() - 1, button.centery(), 1, 0},
        {button.centerx(), button.y, 0, -1},
        {button.centerx(), button.bottom() - 1, 0, 1},
    };
    for (const auto& w : walks) {
        // For the left side the walk starts at x = 30: 29 and 28 are gap, 27 to 24 ring, and 23 is
        // background again.
        const Color expected[] = {kFill, kBackground, kBackground, kInk, kInk, kInk, kInk, kBackground};
        for (int step = 0; step < 8; ++step) {
            EXPECT_EQ(canvas.get_at(w.x + w.dx * step, w.y + w.dy * step), expected[step])
                << "walking " << w.dx << "," << w.dy << " step " << step;
        }
    }
}

TEST_F(RoundedRectTest, DrawsOnAlphaSurfacesAsWell) {
    Surface picture = Surface::with_alpha(40, 30);
    gfx::draw_rounded_rect(picture, Color{10, 20, 30, 128}, {0, 0, 40, 30}, 0, 8);
    // The colour lands with its own alpha of 128 on the transparent picture, and the corner
    // outside the arc stays fully transparent.
    EXPECT_EQ(picture.get_at(20, 15), (Color{10, 20, 30, 128}));
    EXPECT_EQ(picture.get_at(0, 0), (Color{0, 0, 0, 0}));
}

class WashTest : public gfx_test::SdlTest {};

TEST_F(WashTest, MovesEveryPixelTowardWhite) {
    struct Case {
        int alpha;
        Color old;
        Color expected;
    };
    // Each channel becomes old + (255 - old) * alpha / 255, rounded to nearest: 100 at alpha 215
    // gives 100 + 130.7, so 231. An alpha above 255 acts like 255.
    const Case cases[] = {
        {215, {0, 0, 0, 255}, {215, 215, 215, 255}},
        {215, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {215, {100, 0, 200, 255}, {231, 215, 246, 255}},
        {0, {100, 0, 200, 255}, {100, 0, 200, 255}},
        {255, {100, 0, 200, 255}, {255, 255, 255, 255}},
        {128, {0, 0, 0, 255}, {128, 128, 128, 255}},
        {400, {1, 2, 3, 255}, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        Surface screen = Surface::opaque(37, 5);  // odd width: the tail past any vector width
        screen.fill(c.old);
        gfx::draw_wash(screen, c.alpha);
        // The first pixel, the last one and one in the middle, so that both ends of a row are
        // covered.
        for (const auto& [x, y] : {std::pair{0, 0}, {36, 4}, {17, 2}}) {
            const Color got = screen.get_at(x, y);
            EXPECT_EQ(got, c.expected) << "alpha " << c.alpha << " at " << x << "," << y << ": " << int{got.r} << ","
                                       << int{got.g} << "," << int{got.b};
        }
    }
}

TEST_F(WashTest, OnAPictureAlphaRisesLikeWhiteBlendedOver) {
    Surface picture = Surface::with_alpha(4, 4);
    picture.fill_rect({0, 0, 2, 4}, Color{0, 0, 0, 255});
    gfx::draw_wash(picture, 215);
    EXPECT_EQ(picture.get_at(0, 0), (Color{215, 215, 215, 255}));
    // This half was never filled and starts as transparent black. Alpha follows the same formula
    // as the colours, so 0 rises to 215, while the opaque half keeps 255.
    EXPECT_EQ(picture.get_at(3, 3), (Color{215, 215, 215, 215}));
}

}  // namespace
