/*
 * Checks text wrapping, panels, buttons, wrapped text blocks and grid layout against results
 * worked out by hand. The wrap and grid tables pair inputs with expected output, and the wrap
 * table uses a made-up text measure so that no font affects it. Drawing is checked in two ways: by
 * probing single pixels on both sides of an edge, or by building the expected picture on a second
 * surface from simpler calls and comparing every pixel. Expected text is rendered with the same
 * font as the actual text, so no glyph width is written down here.
 */
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel_probe.h"

namespace {

using gfx::Color;
using gfx::Rect;
using ui::wrap_text;

// BG and FILL differ by no more than 6 in any channel, so the pixel checks must compare exactly; a
// loose tolerance could not tell the panel's face from the background.
const Color BG = gfx::rgb(252, 249, 253);
const Color FILL = gfx::rgb(255, 255, 255);
const Color BORDER = gfx::rgb(192, 164, 196);
const Color INK = gfx::rgb(52, 46, 54);

// Ten pixels a byte keeps the expected lines easy to read off.
int ten_per_byte(std::string_view s) { return static_cast<int>(s.size()) * 10; }

struct WrapCase {
    const char* name;
    std::string text;
    // In the units of ten_per_byte, so 50 holds five bytes, the joining space included.
    int max_width;
    std::vector<std::string> lines;
};

class WrapText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapText, SplitsGreedilyAtWhiteSpace) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrap_text(c.text, ten_per_byte, c.max_width), c.lines);
}

// In the worked example "aa bb" measures exactly 50 and stays, "aa bb cc" would be 80 and breaks
// before "cc", and "cc dddddddd" would be 110 and breaks again. The last word is 80 wide by itself
// but is kept whole. Empty or blank text still gives one empty line, not an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapText,
    ::testing::Values(
        WrapCase{"worked_example", "aa bb cc dddddddd", 50, {"aa bb", "cc", "dddddddd"}},
        WrapCase{"exact_fit_stays", "aa bb", 50, {"aa bb"}},
        WrapCase{"one_pixel_short_breaks", "aa bb", 49, {"aa", "bb"}},
        WrapCase{"empty", "", 100, {""}},
        WrapCase{"only_white_space", " \t\r\n  ", 100, {""}},
        WrapCase{"runs_collapse_ends_dropped", "  aa\t\tbb\r\ncc \n", 1000, {"aa bb cc"}},
        WrapCase{"long_word_never_broken", "abcdefghij", 30, {"abcdefghij"}},
        WrapCase{"negative_width_one_word_a_line", "a b c", -5, {"a", "b", "c"}},
        // 갠 and 갅 end in bytes 0xA0 and 0x85, white space in Latin-1: they must not split.
        WrapCase{"utf8_bytes_are_not_space", "\xea\xb0\xa0\xea\xb0\x85 x", 1000, {"\xea\xb0\xa0\xea\xb0\x85 x"}}),
    [](const ::testing::TestParamInfo<WrapCase>& p) { return std::string(p.param.name); });

// A word that starts a line is accepted without being measured, since it would be placed whatever
// its width. At 120, "first second" is 12 bytes and just fits, while adding "third" makes 180 and
// breaks; "third" then stands alone with no further call.
TEST(WrapTextMeasure, MeasuresOnlyJoinedCandidates) {
    std::vector<std::string> measured;
    const auto record = [&](std::string_view s) {
        // Keeps its own copy, as the view need not outlive the call.
        measured.emplace_back(s);
        return ten_per_byte(s);
    };
    EXPECT_EQ(wrap_text("first second third", record, 120), (std::vector<std::string>{"first second", "third"}));
    EXPECT_EQ(measured, (std::vector<std::string>{"first second", "first second third"}));
}

class DrawingTest : public ::testing::Test {
protected:

    static gfx::Surface blank(int w, int h) {
        gfx::Surface s = gfx::Surface::opaque(w, h);
        s.fill(BG);
        return s;
    }
};

TEST_F(DrawingTest, FontWrapUsesRenderedWidths) {
    const gfx::Font font = gfx::Font::open_default(30);
    // Taking the limit from the font itself puts the test on the exact boundary: this width keeps
    // two words together, and one pixel less parts them.
    const int fits = font.size("aa aa").first;
    EXPECT_EQ(wrap_text("aa aa aa", font, fits), (std::vector<std::string>{"aa aa", "aa"}));
    EXPECT_EQ(wrap_text("aa aa aa", font, fits - 1), (std::vector<std::string>{"aa", "aa", "aa"}));
}

TEST_F(DrawingTest, PanelFillsThenOutlinesInside) {
    const Rect r{40, 30, 200, 100};
    gfx::Surface s = blank(300, 200);
    ui::draw_panel(s, r, FILL, BORDER);  // radius 20, border 2

    EXPECT_TRUE(probe::same_rgb(s.get_at(r.x, r.y), BG)) << "corner outside the radius";
    EXPECT_TRUE(probe::same_rgb(s.get_at(r.right() - 1, r.bottom() - 1), BG));
    // Steps inward from each edge through the border's two pixels. right() and bottom() lie one
    // past the last pixel, hence the extra 1.
    for (int d : {0, 1}) {
        EXPECT_TRUE(probe::same_rgb(s.get_at(r.centerx(), r.y + d), BORDER)) << "top row " << d;
        EXPECT_TRUE(probe::same_rgb(s.get_at(r.x + d, r.centery()), BORDER)) << "left column " << d;
        EXPECT_TRUE(probe::same_rgb(s.get_at(r.right() - 1 - d, r.centery()), BORDER)) << "right column " << d;
        EXPECT_TRUE(probe::same_rgb(s.get_at(r.centerx(), r.bottom() - 1 - d), BORDER)) << "bottom row " << d;
    }
    // The third pixel inward is already fill, so the border is no thicker than 2.
    EXPECT_TRUE(probe::same_rgb(s.get_at(r.centerx(), r.y + 2), FILL));
    EXPECT_TRUE(probe::same_rgb(s.get_at(r.x + 2, r.centery()), FILL));
    EXPECT_TRUE(probe::same_rgb(s.get_at(r.x - 1, r.centery()), BG)) << "nothing outside the rect";
    EXPECT_TRUE(probe::same_rgb(s.get_at(r.centerx(), r.y - 1), BG));
}

TEST_F(DrawingTest, PanelWithoutBorderWidthKeepsItsFill) {
    gfx::Surface s = blank(100, 100);
    ui::draw_panel(s, {10, 10, 80, 80}, FILL, BORDER, 10, 0);
    EXPECT_TRUE(probe::same_rgb(s.get_at(50, 50), FILL));
    // The top row itself, where a border of any width would show.
    EXPECT_TRUE(probe::same_rgb(s.get_at(50, 10), FILL));
}

TEST_F(DrawingTest, ButtonIsPanelWithCentredLabel) {
    const gfx::Font font = gfx::Font::open_default(32);
    const Rect r{30, 20, 301, 91};  // odd sizes: the label must sit on the floor-half centre

    // Radius 18 and border 3 are what draw_button must use by itself, as it is given neither.
    gfx::Surface expected = blank(400, 160);
    ui::draw_panel(expected, r, FILL, BORDER, 18, 3);
    gfx::Surface empty_label = blank(400, 160);
    ui::draw_button(empty_label, r, "", font, FILL, BORDER, INK);
    // Must be compared before the label is blitted below, because expected is then reused for the
    // labelled button.
    EXPECT_TRUE(probe::same_pixels(empty_label, expected)) << "an empty label draws only the panel";

    const gfx::Surface label = font.render("Next", INK);
    expected.blit(label, label.get_rect(gfx::Anchor::Center, r.center()));
    gfx::Surface button = blank(400, 160);
    ui::draw_button(button, r, "Next", font, FILL, BORDER, INK);
    EXPECT_TRUE(probe::same_pixels(button, expected));
}

// The font size whose line skip is 70, so the worked example's numbers apply as they stand.
gfx::Font font_with_line_skip_70() {
    for (int size = 40; size < 100; ++size) {
        gfx::Font f = gfx::Font::open_default(size);
        if (f.line_skip() == 70) return f;
    }
    // Records a failure but lets the function return a font, which the fatal macros cannot do in a
    // function with a return value. The caller's ASSERT_EQ then ends the test.
    ADD_FAILURE() << "no size of the default face has a line skip of 70";
    return gfx::Font::open_default(60);
}

// A word wider than half of `width`, so two of them cannot share a line.
std::string word_wider_than_half(const gfx::Font& font, int width) {
    // Stopping above the rounded-down half is enough for odd widths too: for 101 the word is at
    // least 51, and two make 102 even before the space.
    std::string w = "M";
    while (font.size(w).first <= width / 2) w += 'M';
    return w;
}

struct WrappedCase {
    const char* name;
    Rect rect;
    int word_count;
    ui::Align align;
    std::vector<int> tops;
};

// Adds only the parameter interface, because DrawingTest already brings in ::testing::Test and
// TestWithParam would bring it in a second time.
class WrappedText : public DrawingTest, public ::testing::WithParamInterface<WrappedCase> {};

TEST_P(WrappedText, PlacesLinesInTheBlock) {
    const WrappedCase& c = GetParam();
    const gfx::Font font = font_with_line_skip_70();
    ASSERT_EQ(font.line_skip(), 70);
    const std::string word = word_wider_than_half(font, c.rect.width);
    std::string text = word;
    // Each word fills a line of its own, so word_count is also the number of lines and must match
    // the size of tops.
    for (int i = 1; i < c.word_count; ++i) text += " " + word;

    gfx::Surface actual = blank(1440, 900);
    ui::draw_wrapped_text(actual, text, font, INK, c.rect, 8, c.align);

    gfx::Surface expected = blank(1440, 900);
    const gfx::Surface line = font.render(word, INK);
    for (int top : c.tops) {
        const int left = c.align == ui::Align::Left ? c.rect.x : c.rect.centerx() - line.width() / 2;
        expected.blit(line, gfx::Point{left, top});
    }
    EXPECT_TRUE(probe::same_pixels(actual, expected));
}

// Lines are 70 high with a gap of 8. One line in 224 leaves 154 spare, so it starts at 158 + 77 =
// 235. Two lines take 148 and leave 76, giving 158 + 38 = 196 and then 196 + 78 = 274. A height of
// 225 leaves 155, whose half rounds down to 77 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedText,
    ::testing::Values(WrappedCase{"one_line_centred", {188, 158, 1064, 224}, 1, ui::Align::Center, {235}},
                      WrappedCase{"two_lines_centred", {188, 158, 1064, 224}, 2, ui::Align::Center, {196, 274}},
                      WrappedCase{"left_aligned", {188, 158, 1064, 224}, 2, ui::Align::Left, {196, 274}},
                      WrappedCase{"odd_spare_rounds_down", {188, 158, 1064, 225}, 1, ui::Align::Center, {235}},
                      // Taller than the rect: starts at its top, nothing clipped or moved up.
                      WrappedCase{"overflow_starts_at_top", {100, 300, 600, 100}, 3, ui::Align::Center,
                                  {300, 378, 456}}),
    [](const ::testing::TestParamInfo<WrappedCase>& p) { return std::string(p.param.name); });

struct GridCase {
    const char* name;
    Rect area;
    int count;
    int columns;
    // Without a value, the rows share the height of the area.
    std::optional<int> item_height;
    int gap;
    std::vector<Rect> rects;
};

class GridRects : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridRects, LaysOutRowsAndColumns) {
    const GridCase& c = GetParam();
    EXPECT_EQ(ui::get_grid_rects(c.area, c.count, c.columns, c.item_height, c.gap), c.rects);
}

// In the first case three items in two columns need two rows: width (100 - 10) / 2 = 45, height
// (50 - 10) / 2 = 20, so the second column starts at 65 and the second row at 50. Three columns in
// 332 lose two gaps of 16 and get 100 each, even with a single item. Truncated sizes leave the odd
// pixel unused at the far edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridRects,
    ::testing::Values(
        GridCase{"two_by_two_partial", {10, 20, 100, 50}, 3, 2, std::nullopt, 10,
                 {{10, 20, 45, 20}, {65, 20, 45, 20}, {10, 50, 45, 20}}},
        GridCase{"sizes_truncate", {0, 0, 101, 101}, 4, 2, std::nullopt, 0,
                 {{0, 0, 50, 50}, {50, 0, 50, 50}, {0, 50, 50, 50}, {50, 50, 50, 50}}},
        GridCase{"item_height_fixed", {0, 0, 100, 1000}, 3, 1, 30, 5, {{0, 0, 100, 30}, {0, 35, 100, 30}, {0, 70, 100, 30}}},
        GridCase{"fewer_than_a_row", {0, 0, 332, 90}, 1, 3, std::nullopt, 16, {{0, 0, 100, 90}}},
        GridCase{"zero_columns_as_one", {0, 0, 100, 100}, 2, 0, std::nullopt, 0, {{0, 0, 100, 50}, {0, 50, 100, 50}}},
        GridCase{"negative_columns_as_one", {0, 0, 100, 100}, 1, -4, std::nullopt, 0, {{0, 0, 100, 100}}},
        GridCase{"zero_count", {0, 0, 100, 100}, 0, 2, std::nullopt, 16, {}},
        GridCase{"negative_count", {0, 0, 100, 100}, -3, 2, std::nullopt, 16, {}}),
    [](const ::testing::TestParamInfo<GridCase>& p) { return std::string(p.param.name); });

}  // namespace
