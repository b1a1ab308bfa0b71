/*
 * Paints small shapes whose edges lie at known fractions of a pixel, then reads single pixels back
 * from the finished surface. Coverage shows up as alpha, so the checks on partly covered pixels
 * allow a rounding step of one. The tests cover fills, strokes and the stack of clips.
 */
#include <gtest/gtest.h>

#include "gfx/canvas.h"

namespace {

gfx::Path square(double x, double y, double side) {
    gfx::Path p;
    p.move_to({x, y});
    p.line_to({x + side, y});
    p.line_to({x + side, y + side});
    p.line_to({x, y + side});
    p.close();
    return p;
}

TEST(Canvas, AFillCoversEachPixelByTheShareOfItsArea) {
    gfx::Canvas canvas(12, 12);
    // The square spans 2.5 to 8.5 across and 2 to 8 down. Column 2 is half covered, which makes
    // its alpha 0.5 * 255, about 128.
    canvas.fill(square(2.5, 2, 6), gfx::rgb(200, 40, 10));
    const gfx::Surface s = canvas.to_surface();
    EXPECT_EQ(s.get_at(5, 5), gfx::rgb(200, 40, 10)) << "inside: solid";
    EXPECT_NEAR(s.get_at(2, 5).a, 128, 1) << "half the pixel covered";
    EXPECT_EQ(s.get_at(2, 5).r, 200) << "straight alpha: the colour stays";
    EXPECT_EQ(s.get_at(1, 5).a, 0);
    EXPECT_EQ(s.get_at(5, 8).a, 0) << "the bottom edge lies on a pixel boundary";
}

TEST(Canvas, AStrokeIsItsWidthAcrossWithRoundEndsAndPaintsNoPixelTwice) {
    gfx::Canvas canvas(20, 10);
    gfx::Path line;
    line.move_to({4, 5});
    line.line_to({10, 5});
    line.line_to({16, 5});  // a join in the middle must not darken it
    // Painted as two separate segments, the join at x = 10 would get half opacity twice, about 191
    // and not 128. The round end has radius 1, so it reaches back from x = 4 to 3.
    canvas.stroke(line, 2.0, gfx::rgb(0, 0, 0), 0.5);
    const gfx::Surface s = canvas.to_surface();
    EXPECT_NEAR(s.get_at(10, 4).a, 128, 1);
    EXPECT_NEAR(s.get_at(7, 4).a, 128, 1);
    EXPECT_EQ(s.get_at(10, 6).a, 0) << "two pixels wide, centred on y = 5";
    EXPECT_GT(s.get_at(3, 4).a, 0) << "a round end reaches past the last point";
    EXPECT_EQ(s.get_at(1, 4).a, 0);
}

TEST(Canvas, ClippedPaintingShowsOnlyInsideEveryClipPushed) {
    gfx::Canvas canvas(10, 10);
    canvas.push_clip(square(0, 0, 5));
    canvas.push_clip(square(3, 3, 5));  // inside both: 3 to 5
    canvas.fill(square(0, 0, 10), gfx::rgb(0, 0, 255));
    // Popping brings back the 0 to 5 clip, so the green square may paint where the blue one was
    // held off.
    canvas.pop_clip();
    canvas.fill(square(0, 0, 2), gfx::rgb(0, 255, 0));  // the outer clip again
    canvas.pop_clip();
    canvas.fill(square(8, 8, 2), gfx::rgb(255, 0, 0));
    const gfx::Surface s = canvas.to_surface();
    EXPECT_EQ(s.get_at(4, 4), gfx::rgb(0, 0, 255));
    EXPECT_EQ(s.get_at(2, 2).a, 0) << "outside the inner clip";
    EXPECT_EQ(s.get_at(6, 6).a, 0) << "outside the outer clip";
    EXPECT_EQ(s.get_at(1, 1), gfx::rgb(0, 255, 0));
    EXPECT_EQ(s.get_at(9, 9), gfx::rgb(255, 0, 0));
}

}  // namespace
