/*
 * Tests how fonts are opened, measured, rendered and cached. Rendered images are compared with the
 * measured size, and cached ones with images from a separately opened font, which serves as the
 * reference. The file tests cover the ways to a face: a path, which may give nothing, and a family
 * name, which falls back to the default face. Checks that need a particular installed font are
 * skipped where it is missing.
 */
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "sdl_fixture.h"

namespace {

using gfx::Color;
using gfx::Font;
using gfx::Surface;

constexpr Color kText{20, 30, 40, 255};

// Compares sizes first, because get_at gives zeros outside a surface and a difference in size
// could otherwise pass unseen. The loops run over layout units while get_at takes pixels, so the
// comparison is complete for images of scale 1, such as those compared here.
bool same_pixels(const Surface& a, const Surface& b) {
    if (a.get_size() != b.get_size()) return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.get_at(x, y) != b.get_at(x, y)) return false;
        }
    }
    return true;
}

class FontTest : public gfx_test::SdlTest {
protected:
    // GoogleTest builds a new fixture for each test, so a test starts with its own font and
    // nothing rendered from it yet.
    Font font = Font::open_default(28);
};

TEST_F(FontTest, DefaultFaceIsTheCompiledOne) {
    EXPECT_EQ(font.source(), "default");
    EXPECT_EQ(font.point_size(), 28);
    EXPECT_GT(font.height(), 20);
    EXPECT_GE(font.line_skip(), font.height() - 2);
}

TEST_F(FontTest, EmptyTextIsZeroWideAndFaceHigh) {
    const Surface image = font.render("", kText);
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), font.height());
    EXPECT_EQ(font.size("").first, 0);

    Surface screen = Surface::opaque(40, 40);
    screen.fill(Color{9, 99, 199, 255});
    // Drawing the zero-wide image must be harmless, so that callers need no special case for empty
    // text.
    screen.blit(image, gfx::Point{5, 5});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) ASSERT_EQ(screen.get_at(x, y), (Color{9, 99, 199, 255}));
    }
}

TEST_F(FontTest, ImagesAreFaceHighAndAsWideAsMeasured) {
    // The samples include descenders, accented capitals, outer spaces and Hangul: the height must
    // not depend on the letters, and the spaces must count in the measured width.
    const char* texts[] = {"a", "Hello", "gjpqy", "ÅÉÎ", "  spaced  ", "Mood: happy?", "행복"};
    for (const char* text : texts) {
        const Surface image = font.render(text, kText);
        ASSERT_TRUE(image.valid()) << text;
        EXPECT_EQ(image.height(), font.height()) << text;
        EXPECT_EQ(font.size(text).first, image.width()) << text;
        EXPECT_GT(image.width(), 0) << text;
    }
}

// A face opened at twice the size for a screen of scale 2 measures as the
// plain one does, in layout units, and its images have twice the pixels.
TEST_F(FontTest, ScaledFaceMeasuresInLayoutUnits) {
    Font sharp = Font::open_default(56);
    sharp.set_scale(2.0);
    // Metrics of the larger face are rounded on their own before being turned into layout units,
    // so they may differ by one from the plain face.
    const auto close = [](int a, int b) { return std::abs(a - b) <= 1; };
    EXPECT_TRUE(close(sharp.height(), font.height())) << sharp.height() << " vs " << font.height();
    EXPECT_TRUE(close(sharp.line_skip(), font.line_skip())) << sharp.line_skip() << " vs " << font.line_skip();
    const Surface image = sharp.render("행복 Happy", kText);
    EXPECT_EQ(image.scale(), 2.0);
    EXPECT_EQ(image.width(), sharp.size("행복 Happy").first);
    EXPECT_TRUE(close(image.width(), font.size("행복 Happy").first)) << image.width();
    // An odd pixel width cannot be twice a whole number of units: 101 pixels would be 50 or 51
    // units, one off either way.
    EXPECT_TRUE(close(image.pixel_size().first, 2 * image.width()));
}

TEST_F(FontTest, CachedImageIsPixelForPixelAFreshOne) {
    const Surface first = font.render("Happy", kText);
    const Surface again = font.render("Happy", kText);
    // A second font of the same size has rendered nothing yet, so its image cannot come from the
    // first font's cache.
    const Font uncached = Font::open_default(28);
    const Surface fresh = uncached.render("Happy", kText);
    keep(first, "first");
    keep(fresh, "fresh");
    EXPECT_TRUE(same_pixels(first, fresh));
    // The second request for the same text and colour must match as well, which would fail if
    // drawing or handing out the first image had altered the stored one.
    EXPECT_TRUE(same_pixels(again, fresh));
    // The colour is part of the key.
    const Surface red = font.render("Happy", Color{255, 0, 0, 255});
    EXPECT_FALSE(same_pixels(red, fresh));
    EXPECT_TRUE(same_pixels(red, uncached.render("Happy", Color{255, 0, 0, 255})));
}

TEST_F(FontTest, ImagesOutliveTheirCacheEntries) {
    const Surface early = font.render("first of many", kText);
    // The temporary font is gone at the end of this statement, so the image must also outlive the
    // font that made it.
    const Surface reference = Font::open_default(28).render("first of many", kText);
    // Two hundred different texts push the first one out of the cache. Measuring each label as
    // well shows that size and image still agree while entries are being replaced.
    for (int i = 0; i < 200; ++i) {
        const std::string text = "label " + std::to_string(i);
        ASSERT_EQ(font.render(text, kText).width(), font.size(text).first) << text;
    }
    // Evicted long ago, still held here, and rendered again from scratch on request.
    EXPECT_TRUE(same_pixels(early, reference));
    EXPECT_TRUE(same_pixels(font.render("first of many", kText), reference));
}

TEST_F(FontTest, MovedFontKeepsWorking) {
    const Surface before = font.render("Calm", kText);
    Font moved = std::move(font);
    EXPECT_TRUE(same_pixels(moved.render("Calm", kText), before));
    // Moving back into the fixture's member tests move assignment, where the line above tested
    // move construction, and leaves that member usable again.
    font = std::move(moved);
    EXPECT_EQ(font.size("Calm").first, before.width());
}

class FontFileTest : public gfx_test::SdlTest {};

TEST_F(FontFileTest, UnusableFilesGiveNothing) {
    const auto dir = gfx_test::scratch_dir();
    { std::ofstream(dir / "empty.ttf"); }
    {
        // The inner scope closes the file, so its bytes are on disk before open_file reads them.
        std::ofstream f(dir / "garbage.ttf", std::ios::binary);
        // Keeps the low byte of each product, which gives the same non-font content on every run:
        // 0, then 239, then 222.
        for (int i = 0; i < 5000; ++i) f.put(static_cast<char>(i * 7919));
    }
    for (const char* name : {"empty.ttf", "garbage.ttf", "missing.ttf"}) {
        EXPECT_FALSE(Font::open_file((dir / name).string(), 20).has_value()) << name;
    }
}

TEST_F(FontFileTest, OpenFileReportsItsPath) {
    const auto path = gfx::find_system_font_file("dejavusans");
    if (!path) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto font = Font::open_file(*path, 18);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->source(), *path);
    EXPECT_GT(font->render("x", kText).width(), 0);
}

TEST_F(FontFileTest, SystemFamiliesMatchIgnoringCaseAndSpaces) {
    const auto dejavu = gfx::find_system_font_file("dejavusans");
    if (!dejavu) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The plain face, not Bold or Oblique or Condensed.
    EXPECT_EQ(std::filesystem::path(*dejavu).filename(), "DejaVuSans.ttf");

    // The spelling with capitals and a space must lead to the same file as the lookup above.
    // open_system returns a font directly, not an optional, and its source names the file behind a
    // "system:" prefix.
    const auto system = Font::open_system("DejaVu Sans", 18);
    EXPECT_EQ(system.source(), "system:" + *dejavu);

    if (const auto nanum = gfx::find_system_font_file("nanumsquareround")) {
        // Its bold file also lists "Regular" among its style names.
        EXPECT_EQ(std::filesystem::path(*nanum).filename(), "NanumSquareRoundR.ttf");
    }
}

TEST_F(FontFileTest, UnknownFamilyFallsBackToTheDefaultFace) {
    EXPECT_FALSE(gfx::find_system_font_file("nosuchfamilyanywhere").has_value());
    EXPECT_FALSE(gfx::find_system_font_file("").has_value());
    // The fallback keeps the requested size, so a missing family changes the face and not the
    // point size asked for.
    const Font font = Font::open_system("nosuchfamilyanywhere", 22);
    EXPECT_EQ(font.source(), "default");
    EXPECT_EQ(font.point_size(), 22);
    EXPECT_GT(font.render("x", kText).width(), 0);
}

}  // namespace
