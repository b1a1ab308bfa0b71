/*
 * Tests the pixel surface that the drawing goes through: its two layouts, filling, clipping,
 * scaling and blitting. Surfaces start out cleared, so a test paints known colours and reads back
 * pixels inside and just outside the painted area. Rectangles and positions are given in layout
 * units, while get_at reads real pixels; the two differ once a scale is set. Blending is the one
 * place where a small tolerance is allowed.
 */
#include <SDL.h>

#include <cstdlib>

#include "gfx/color.h"
#include "gfx/surface.h"
#include "sdl_fixture.h"

namespace {

using gfx::Color;
using gfx::Surface;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

// The channels are promoted to int before subtracting, so a difference below zero does not wrap.
// The tolerance applies to each channel on its own, alpha included.
bool near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

class SurfaceTest : public gfx_test::SdlTest {};

TEST_F(SurfaceTest, LayoutsMatchTheirRoles) {
    const Surface picture = Surface::with_alpha(3, 2);
    const Surface screen = Surface::opaque(3, 2);
    ASSERT_TRUE(picture.valid());
    ASSERT_TRUE(screen.valid());
    // A picture carries alpha and starts fully transparent. A screen has no alpha channel, so it
    // starts black and reads back as 255.
    EXPECT_EQ(picture.sdl()->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(screen.sdl()->format->format, SDL_PIXELFORMAT_RGB888);
    EXPECT_TRUE(picture.has_alpha());
    EXPECT_FALSE(screen.has_alpha());
    EXPECT_EQ(picture.get_at(2, 1), (Color{0, 0, 0, 0}));
    EXPECT_EQ(screen.get_at(2, 1), (Color{0, 0, 0, 255}));
    EXPECT_EQ(picture.get_size(), (std::pair{3, 2}));
    // A default-made surface holds no pixels, yet asking for its width is allowed and gives 0.
    EXPECT_FALSE(Surface().valid());
    EXPECT_EQ(Surface().width(), 0);
}

TEST_F(SurfaceTest, FillSetsAlphaWithoutBlending) {
    Surface picture = Surface::with_alpha(4, 4);
    picture.fill(kRed);
    picture.fill_rect({1, 1, 2, 2}, Color{0, 255, 0, 100});
    EXPECT_EQ(picture.get_at(1, 1), (Color{0, 255, 0, 100}));  // replaced, not blended with red
    EXPECT_EQ(picture.get_at(2, 2), (Color{0, 255, 0, 100}));
    EXPECT_EQ(picture.get_at(0, 0), kRed);
    EXPECT_EQ(picture.get_at(3, 1), kRed);
}

TEST_F(SurfaceTest, FillRectClipsAndOutOfRangeReadsAreZero) {
    Surface s = Surface::opaque(10, 10);
    // The rectangle spans -5 to 3 across and 8 to 108 down. Clipping must cut the part left of the
    // edge off its width, leaving columns 0 to 2 and rows 8 and 9.
    s.fill_rect({-5, 8, 8, 100}, kBlue);
    s.fill_rect({20, 20, 5, 5}, kRed);  // entirely outside: nothing
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool in = x < 3 && y >= 8;
            EXPECT_EQ(s.get_at(x, y), in ? kBlue : (Color{0, 0, 0, 255})) << x << "," << y;
        }
    }
    // Column and row 10 are one past the end. Alpha 0 tells such a read from a real pixel of this
    // opaque surface, which would give 255.
    EXPECT_EQ(s.get_at(-1, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(s.get_at(10, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(s.get_at(0, 10), (Color{0, 0, 0, 0}));
}

// A scaled surface (a screen at 150 %) takes places and sizes in layout
// units: rectangles that touch still touch in its pixels, and a picture of
// another scale is resampled to its own.
TEST_F(SurfaceTest, ScaledSurfaceSpeaksLayoutUnits) {
    Surface s = Surface::opaque(15, 15);
    s.set_scale(1.5);
    EXPECT_EQ(s.width(), 10);
    EXPECT_EQ(s.pixel_size(), (std::pair{15, 15}));
    // Edges are rounded, not widths. The shared edge at 3 units is 4.5 pixels and goes to 5, so
    // red gets pixels 0 to 4 and blue 5 to 8. Rounding the width of 3 units by itself would make
    // both 5 wide, and they would overlap or shift.
    s.fill_rect({0, 0, 3, 10}, kRed);
    s.fill_rect({3, 0, 3, 10}, kBlue);
    for (int x = 0; x < 15; ++x) {
        const Color expected = x < 5 ? kRed : x < 9 ? kBlue : Color{0, 0, 0, 255};
        EXPECT_EQ(s.get_at(x, 14), expected) << "pixel " << x;
    }

    Surface twice = Surface::opaque(20, 20);
    twice.set_scale(2.0);
    Surface dot = Surface::with_alpha(2, 2);
    dot.fill(kRed);
    // The dot has scale 1, so its 2 units become 4 pixels here: from 3 * 2 = 6 up to, but not
    // including, 10. The loop below checks this along the diagonal.
    twice.blit(dot, gfx::Point{3, 3});
    for (int p = 0; p < 20; ++p) {
        const bool in = p >= 6 && p < 10;
        EXPECT_EQ(twice.get_at(p, p), in ? kRed : (Color{0, 0, 0, 255})) << "pixel " << p;
    }
    gfx::Surface odd;
    // A negative scale is not taken over; the surface stays at 1, so later conversions do not get
    // a negative factor.
    odd.set_scale(-2.0);
    EXPECT_EQ(odd.scale(), 1.0);
}

TEST_F(SurfaceTest, BlitPastTheRightEdgeDrawsOnlyWhatFits) {
    Surface screen = Surface::opaque(1440, 900);
    keep(screen, "screen");
    Surface image = Surface::with_alpha(100, 60);
    image.fill(kRed);
    // Of the 100 columns 40 fit, 1400 to 1439, and the rows run from 500 to 559. Written without
    // clipping, the other 60 would land in columns 0 to 59 of the row below, which is where the
    // last checks look.
    screen.blit(image, gfx::Point{1400, 500});
    for (int x = 1380; x < 1440; ++x) {
        const bool drawn = x >= 1400;
        EXPECT_EQ(screen.get_at(x, 530), drawn ? kRed : (Color{0, 0, 0, 255})) << x;
    }
    EXPECT_EQ(screen.get_at(1439, 499), (Color{0, 0, 0, 255}));
    EXPECT_EQ(screen.get_at(1439, 559), kRed);
    EXPECT_EQ(screen.get_at(1439, 560), (Color{0, 0, 0, 255}));
    // Nothing wrapped round onto the next rows' left edge.
    EXPECT_EQ(screen.get_at(0, 501), (Color{0, 0, 0, 255}));
    EXPECT_EQ(screen.get_at(59, 530), (Color{0, 0, 0, 255}));
}

TEST_F(SurfaceTest, BlitOffEveryEdgeIsClippedNotAnError) {
    Surface screen = Surface::opaque(20, 20);
    Surface image = Surface::with_alpha(10, 10);
    image.fill(kRed);
    // Of the 10 x 10 image, 3 columns and 2 rows remain on the screen, so (2, 1) is its last
    // visible pixel.
    screen.blit(image, gfx::Point{-7, -8});
    screen.blit(image, gfx::Point{100, 100});
    screen.blit(image, gfx::Rect{-50, 5, 10, 10});
    EXPECT_EQ(screen.get_at(2, 1), kRed);
    EXPECT_EQ(screen.get_at(3, 1), (Color{0, 0, 0, 255}));
    EXPECT_EQ(screen.get_at(2, 2), (Color{0, 0, 0, 255}));
}

TEST_F(SurfaceTest, BlitBlendsBySourceAlpha) {
    struct Case {
        Color src;
        Color old;
        Color expected;
    };
    // The result is source * a / 255 plus old * (255 - a) / 255. For alpha 200, black over 200,
    // 100, 50 leaves 55 / 255 of the old colour: 43, 22, 11. The screen stays opaque whatever the
    // source alpha is.
    const Case cases[] = {
        {{255, 0, 0, 255}, kBlue, {255, 0, 0, 255}},
        {{255, 0, 0, 0}, kBlue, kBlue},
        {{255, 0, 0, 128}, kBlue, {128, 0, 127, 255}},
        {{255, 255, 255, 51}, {0, 0, 0, 255}, {51, 51, 51, 255}},
        {{0, 0, 0, 200}, {200, 100, 50, 255}, {43, 22, 11, 255}},
    };
    for (const auto& c : cases) {
        Surface screen = Surface::opaque(2, 2);
        screen.fill(c.old);
        Surface image = Surface::with_alpha(1, 1);
        image.fill(c.src);
        screen.blit(image, gfx::Point{1, 0});
        // SDL's blender may round a step differently from exact arithmetic.
        EXPECT_TRUE(near(screen.get_at(1, 0), c.expected, 2))
            << "alpha " << int{c.src.a} << " got " << int{screen.get_at(1, 0).r} << "," << int{screen.get_at(1, 0).g}
            << "," << int{screen.get_at(1, 0).b};
        // The neighbour keeps its colour, so the one-pixel image did not spill over.
        EXPECT_EQ(screen.get_at(0, 0), c.old);
    }
}

TEST_F(SurfaceTest, OpaqueSourceReplaces) {
    Surface screen = Surface::opaque(4, 4);
    screen.fill(kBlue);
    Surface other = Surface::opaque(2, 2);
    other.fill(kRed);
    // The 2 x 2 source covers pixels 1 and 2 on both axes, which leaves (3, 3) blue.
    screen.blit(other, gfx::Point{1, 1});
    EXPECT_EQ(screen.get_at(1, 1), kRed);
    EXPECT_EQ(screen.get_at(2, 2), kRed);
    EXPECT_EQ(screen.get_at(3, 3), kBlue);
}

TEST_F(SurfaceTest, ZeroWidthSourceChangesNothing) {
    Surface screen = Surface::opaque(8, 8);
    screen.fill(kBlue);
    // A surface of width 0 is still valid, unlike the default-made one below. Blitting either must
    // do nothing, and empty text renders to the first kind.
    const Surface empty = Surface::with_alpha(0, 8);
    ASSERT_TRUE(empty.valid());
    screen.blit(empty, gfx::Point{2, 0});
    screen.blit(Surface(), gfx::Point{0, 0});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(screen.get_at(x, y), kBlue);
    }
}

}  // namespace
