/*
 * Checks smooth_scale against results worked out by hand. Shrinking must average source pixels by
 * the area each output pixel covers, enlarging must interpolate between pixel centres, and colour
 * must be weighted by alpha. Uniform pictures and degenerate sizes cover the cases where rounding
 * or an empty result could go wrong.
 */
#include <SDL.h>

#include <cstdlib>

#include "gfx/color.h"
#include "gfx/surface.h"
#include "sdl_fixture.h"

namespace {

using gfx::Color;
using gfx::Surface;

class SmoothScaleTest : public gfx_test::SdlTest {};

TEST_F(SmoothScaleTest, QuarterSizeAveragesEachFourByFourBlock) {
    // Red and green ramp inside every block (mean 96); blue is a checkerboard of whole blocks.
    Surface src = Surface::with_alpha(1024, 768);
    SDL_Surface* s = src.sdl();
    for (int y = 0; y < 768; ++y) {
        // The pitch counts bytes and may include padding, so the row offset is added before the
        // cast to 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 1024; ++x) {
            const Uint32 blue = ((x / 4 + y / 4) % 2) * 255;
            // Red and green take the values 0, 64, 128 and 192 within a block, whose mean is 96.
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(64 * (x % 4)), static_cast<Uint8>(64 * (y % 4)),
                                 static_cast<Uint8>(blue), 255);
        }
    }
    const Surface out = gfx::smooth_scale(src, 256, 192);
    keep(out, "out");
    ASSERT_EQ(out.get_size(), (std::pair{256, 192}));
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Each output pixel matches one source block, so blue alternates from pixel to pixel;
            // any bleeding between blocks would give a value between 0 and 255.
            const Color want{96, 96, static_cast<std::uint8_t>(((x + y) % 2) * 255), 255};
            ASSERT_EQ(out.get_at(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(SmoothScaleTest, AlternatingColumnsAverageByCoveredArea) {
    Surface src = Surface::opaque(64, 8);
    for (int x = 0; x < 64; x += 2) src.fill_rect({x, 0, 1, 8}, Color{200, 100, 0, 255});
    // Four columns per output pixel: exactly half coloured.
    const Surface even = gfx::smooth_scale(src, 16, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(even.get_at(x, y), (Color{100, 50, 0, 255})) << x << "," << y;
    }
    // 12.8 columns per output pixel: the first covers 6.8 coloured, the second 6.2.
    const Surface uneven = gfx::smooth_scale(src, 5, 3);
    // Columns 0 to 10 give six coloured ones and column 12 adds 0.8: 200 * 6.8 / 12.8 = 106.25.
    // The next pixel gets the other 0.2 and six more: 200 * 6.2 / 12.8 = 96.9.
    EXPECT_EQ(uneven.get_at(0, 1), (Color{106, 53, 0, 255}));
    EXPECT_EQ(uneven.get_at(1, 1), (Color{97, 48, 0, 255}));
}

TEST_F(SmoothScaleTest, AnySizeKeepsAUniformColourExact) {
    // From 13 by 9 these shrink, enlarge, or do one on each axis, as 20 by 1 does.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {7, 5}, {13, 9}, {20, 1}, {1, 17}, {40, 3}, {6, 30}};
    Surface src = Surface::with_alpha(13, 9);
    src.fill(Color{17, 130, 240, 90});
    for (const auto& [w, h] : sizes) {
        const Surface out = gfx::smooth_scale(src, w, h);
        ASSERT_EQ(out.get_size(), (std::pair{w, h}));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(out.get_at(x, y), (Color{17, 130, 240, 90})) << w << "x" << h << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(SmoothScaleTest, TransparentPixelsLendNoColour) {
    Surface src = Surface::with_alpha(2, 2);
    src.fill(Color{0, 255, 0, 0});  // invisible green
    src.fill_rect({0, 0, 1, 1}, Color{255, 0, 0, 255});
    // Alpha averages to 255 / 4, about 64. Only the red pixel has weight, so red stays 255; a
    // plain mean would give a dark red mixed with green.
    const Surface out = gfx::smooth_scale(src, 1, 1);
    const Color c = out.get_at(0, 0);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.a, 64, 1);
}

TEST_F(SmoothScaleTest, EnlargingInterpolatesBetweenCentres) {
    Surface src = Surface::opaque(2, 1);
    src.fill_rect({1, 0, 1, 1}, Color{255, 255, 255, 255});
    const Surface out = gfx::smooth_scale(src, 4, 2);
    // Output centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels. The outer two are held
    // at the edge colours, the inner two are 64 and 191.
    const int expected[] = {0, 64, 191, 255};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_NEAR(out.get_at(x, y).r, expected[x], 1) << x << "," << y;
    }
}

TEST_F(SmoothScaleTest, DegenerateSizes) {
    Surface src = Surface::with_alpha(10, 10);
    src.fill(Color{1, 2, 3, 255});
    const Surface zero = gfx::smooth_scale(src, 0, 5);
    EXPECT_TRUE(zero.valid());
    EXPECT_EQ(zero.get_size(), (std::pair{0, 5}));
    EXPECT_FALSE(gfx::smooth_scale(Surface(), 4, 4).valid());
    const Surface same = gfx::smooth_scale(src, 10, 10);
    EXPECT_EQ(same.get_at(9, 9), (Color{1, 2, 3, 255}));
}

}  // namespace
