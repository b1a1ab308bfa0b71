/*
 * Draws the screens onto in-memory surfaces and reads the pixels back to check where texts, boxes
 * and borders land. A fixture makes a surface for a given screen size and a renderer over it, and
 * most suites are other names for that fixture or classes made from it. A test works out the
 * expected places from the renderer's fonts and the language texts, draws, then looks for the
 * right colour inside them and often for stray pixels outside. A drawing lands on top of what is
 * there, so tests that draw repeatedly on one surface fill it with the background in between.
 */
#include "screens/ui_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pixel_probe.h"

namespace {

using gamedata::COLORS;
using gfx::Color;
using gfx::Rect;

struct ScreenSize {
    int w;
    int h;
};

// GoogleTest finds this through the type's namespace and uses it to show a failed test's parameter
// as 1440x900 instead of raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// Becomes the end of the test's name, where GoogleTest takes letters, digits and underscores;
// hence the plain x.
std::string size_name(const ::testing::TestParamInfo<ScreenSize>& p) {
    return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
}

class UIRendererTest : public ::testing::TestWithParam<ScreenSize> {
protected:

    void SetUp() override {
        W = GetParam().w;
        H = GetParam().h;
        screen = gfx::Surface::opaque(W, H);
        screen.fill(COLORS.BACKGROUND);
        // The renderer draws on this very surface, so the surface has to have its final size
        // first. The pointer lets the renderer be made here, once the size is known.
        ui = std::make_unique<screens::UIRenderer>(screen, lang, gamedata::screen_settings_for(W, H));
    }

    // Where text of `font` lands when placed by its centre on (x, y).
    static Rect centred(const gfx::Font& font, const std::string& text, int x, int y) {
        // The width is measured from the text and the height is the face's, so the ink may be
        // smaller than the box. Tests look for ink inside it, not for ink that fills it.
        return Rect::anchored(gfx::Anchor::Center, {x, y}, font.size(text).first, font.height());
    }

    // The distance between two lines of the small face: the layout's step, or
    // the face's line spacing when that is more.
    int small_step(int layout_step) const { return std::max(layout_step, ui->font_small().line_skip()); }

    // Pixels differing from `plain` that lie in none of `allowed`.
    int stray_pixels(const std::vector<Rect>& allowed, Color plain) const {
        // With an empty `allowed`, each pixel that is not `plain` counts. The plain colour is
        // passed in because the completion screens change the background too.
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (probe::same_rgb(screen.get_at(x, y), plain)) continue;
                bool inside = false;
                for (const Rect& r : allowed) inside = inside || r.contains({x, y});
                n += inside ? 0 : 1;
            }
        return n;
    }

    int W = 0;
    int H = 0;
    gamedata::LanguageManager lang;
    gfx::Surface screen;
    // Declared after the surface and the language texts it is built with, so it is destroyed
    // before them.
    std::unique_ptr<screens::UIRenderer> ui;
};

// Some expected results hang on these two heights: the staff note has both its lines from 900 up,
// and the guide shows 15 lines at 900 and 14 otherwise. Another size means going through those
// again.
const auto SIZES = ::testing::Values(ScreenSize{1440, 900}, ScreenSize{1100, 740});

using MenuScreen = UIRendererTest;

TEST_P(MenuScreen, DrawsItsCentredTextsAndNothingElse) {
    // The key line names the read-aloud switch; without a Korean voice one
    // more line says so.
    for (const auto state : {screens::ReadAloudSwitch::off, screens::ReadAloudSwitch::on,
                             screens::ReadAloudSwitch::no_voice}) {
        SCOPED_TRACE(static_cast<int>(state));
        // Without this the longer key line of the `on` state would still be there under the
        // `no_voice` one and count as stray.
        screen.fill(COLORS.BACKGROUND);
        ui->read_aloud = state;
        ui->render_menu();
        struct Item {
            const gfx::Font& font;
            std::string text;
            int y;
            Color color;
        };
        // The subtitle once; the start button and its line are the desktop
        // menu's own part (content/residents_view.h).
        std::vector<Item> items{{ui->font_large(), lang.get_title(), 120, COLORS.BLACK},
                                {ui->font_medium(), lang.get_subtitle(), 190, COLORS.DARK_GRAY},
                                {ui->font_small(), ui->menu_key_line(), H - 70, COLORS.DARK_GRAY}};
        if (state == screens::ReadAloudSwitch::no_voice) {
            // 35 below the line above, or the face's line spacing when that is more
            items.push_back({ui->font_small(), lang.get_text("read_aloud_no_voice"), H - 70 + small_step(35),
                             COLORS.DARK_GRAY});
        }
        std::vector<Rect> places;
        for (const Item& item : items) {
            // The colour inside a box shows that its text was drawn, and the stray count after the
            // loop shows that nothing lies outside the boxes. One check finds a missing text, the
            // other an extra one.
            places.push_back(centred(item.font, item.text, W / 2, item.y));
            EXPECT_GT(probe::count_matching(screen, places.back(), item.color), 0) << item.text;
            // Cut to the screen, the box must stay the same, which it does only if no side of it
            // hangs over an edge.
            EXPECT_EQ(places.back().intersect({0, 0, W, H}), places.back()) << item.text << " lies off the screen";
        }
        EXPECT_EQ(stray_pixels(places, COLORS.BACKGROUND), 0);
    }
}

TEST(MenuKeyLine, NamesTheReadAloudSwitchAndWhileOnTheKeyThatReadsAgain) {
    gfx::Surface screen = gfx::Surface::opaque(1440, 900);
    const gamedata::LanguageManager lang;
    screens::UIRenderer ui(screen, lang, gamedata::screen_settings_for(1440, 900));
    // read_aloud has not been set yet, so this also shows that a new renderer starts with the
    // switch off. no_voice gives the same words as off, and the R key is named only while the
    // switch is on.
    EXPECT_EQ(ui.menu_key_line(), "I: 게임 안내     S: 소리로 듣기 꺼짐");
    ui.read_aloud = screens::ReadAloudSwitch::no_voice;
    EXPECT_EQ(ui.menu_key_line(), "I: 게임 안내     S: 소리로 듣기 꺼짐");
    ui.read_aloud = screens::ReadAloudSwitch::on;
    EXPECT_EQ(ui.menu_key_line(), "I: 게임 안내     S: 소리로 듣기 켜짐     R: 다시 듣기");
}

// While rows wait to be stored, the staff's lines sit centred just above the
// line of keys, clear of the player's line and the buttons; a window too short
// for both shows the first (the count) alone. The menu's other texts stay.
TEST_P(MenuScreen, TheStaffNoteSitsAboveTheKeyLine) {
    ui->staff_note = gamedata::waiting_rows_note(3);
    ui->render_menu();
    // The note is two lines in one string: the count before the line feed, the rest after it.
    const std::size_t parted = ui->staff_note.find('\n');
    ASSERT_NE(parted, std::string::npos);
    // The last line shown ends 6 pixels above the key line's top.
    const int last_y = H - 70 - ui->font_small().height() / 2 - 6 - ui->font_small().height() / 2;
    // At 740 the count alone is shown, and it takes the lower place just above the key line, not
    // the upper one it has at 900.
    const bool both = H >= 900;
    std::vector<Rect> places;
    if (both) {
        places.push_back(centred(ui->font_small(), ui->staff_note.substr(0, parted), W / 2, last_y - small_step(44)));
        places.push_back(centred(ui->font_small(), ui->staff_note.substr(parted + 1), W / 2, last_y));
    } else {
        places.push_back(centred(ui->font_small(), ui->staff_note.substr(0, parted), W / 2, last_y));
    }
    // Taken before the menu's own texts join the list, so indexes below `lines` are the staff's
    // and places[lines - 1] is the lowest of them.
    const std::size_t lines = places.size();
    const Rect key_line = centred(ui->font_small(), ui->menu_key_line(), W / 2, H - 70);
    for (const Rect& other : {centred(ui->font_large(), lang.get_title(), W / 2, 120),
                              centred(ui->font_medium(), lang.get_subtitle(), W / 2, 190), key_line}) {
        places.push_back(other);
    }
    for (std::size_t i = 0; i < lines; ++i) {
        EXPECT_GT(probe::count_matching(screen, places[i], COLORS.DARK_GRAY), 0) << "staff line " << i;
        EXPECT_LE(places[i].width, W - 80) << "fits the screen";
    }
    EXPECT_LT(places[lines - 1].bottom(), key_line.y) << "clear of the key line";
    EXPECT_GE(places[0].y, screens::MENU_NOTE_TOP) << "clear of the player's line and buttons";
    EXPECT_EQ(stray_pixels(places, COLORS.BACKGROUND), 0);
    EXPECT_EQ(gamedata::waiting_rows_note(0), "");
    EXPECT_EQ(ui->staff_note.substr(0, parted), "기록 3개를 아직 저장하지 못했습니다.");
}

TEST_P(MenuScreen, ReplacedDrawingIsWhatRuns) {
    int calls = 0;
    // draw_menu is a member that can be given another function. This one draws nothing, so a blank
    // screen afterwards shows that the built-in menu did not run as well.
    ui->draw_menu = [&calls] { ++calls; };
    ui->draw_menu();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stray_pixels({}, COLORS.BACKGROUND), 0);
}

TEST_P(MenuScreen, EachMemberStartsAsItsOwnDrawing) {
    const screens::Lines lines{"이번 단계 점수 4 / 5"};
    using Call = std::function<void(screens::UIRenderer&, bool own)>;
    // Pairs a name for messages with a call that goes one of two ways: the render_ method when
    // `own` is true, else the draw_ member for the same screen. Both get equal arguments, so a
    // difference in the pictures means that the member does not lead to its method.
    const std::vector<std::pair<const char*, Call>> calls{
        {"menu", [](screens::UIRenderer& r, bool own) { own ? r.render_menu() : r.draw_menu(); }},
        {"top_bar",
         [&](screens::UIRenderer& r, bool own) {
             own ? r.render_top_bar(lines, "가운데", lines) : r.draw_top_bar(lines, "가운데", lines);
         }},
        {"feedback",
         [](screens::UIRenderer& r, bool own) {
             own ? r.render_feedback("맞았습니다.", COLORS.SUCCESS) : r.draw_feedback("맞았습니다.", COLORS.SUCCESS);
         }},
        {"level_complete",
         [&](screens::UIRenderer& r, bool own) {
             own ? r.render_level_complete(lines, true) : r.draw_level_complete(lines, true);
         }},
        {"game_complete",
         [&](screens::UIRenderer& r, bool own) { own ? r.render_game_complete(lines) : r.draw_game_complete(lines); }},
        {"license", [](screens::UIRenderer& r, bool own) { own ? r.render_license(1) : r.draw_license(1); }},
    };
    for (const auto& [name, call] : calls) {
        // A surface and a renderer made anew for this pair, so nothing left from an earlier pair
        // can reach the picture that serves as the measure.
        gfx::Surface own_screen = gfx::Surface::opaque(W, H);
        own_screen.fill(COLORS.BACKGROUND);
        screens::UIRenderer own(own_screen, lang, gamedata::screen_settings_for(W, H));
        call(own, true);
        screen.fill(COLORS.BACKGROUND);
        call(*ui, false);
        EXPECT_TRUE(probe::same_pixels(screen, own_screen)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreen, SIZES, size_name);

using TopBar = UIRendererTest;

TEST_P(TopBar, RoundedWhiteBarWithThinBorder) {
    ui->render_top_bar({}, std::nullopt, std::nullopt);
    // At 1440 wide the bar covers x 20 to 1419 and y 16 to 111. right() and bottom() are one past
    // the last pixel, hence the - 1 below.
    const Rect bar{20, 16, W - 40, 96};
    const auto at = [&](int x, int y) { return screen.get_at(x, y); };

    // The outermost corner pixels stay background because the corners are rounded; a square bar
    // would colour them.
    for (gfx::Point corner : {gfx::Point{bar.x, bar.y}, gfx::Point{bar.right() - 1, bar.y},
                              gfx::Point{bar.x, bar.bottom() - 1}, gfx::Point{bar.right() - 1, bar.bottom() - 1}})
        EXPECT_TRUE(probe::same_rgb(at(corner.x, corner.y), COLORS.BACKGROUND)) << corner.x << "," << corner.y;
    // The two outermost pixels of a side are border, sampled away from the round corners. The
    // pixels just outside the bar, checked after this, must still be background.
    for (int d : {0, 1}) {
        EXPECT_TRUE(probe::same_rgb(at(bar.x + 40, bar.y + d), COLORS.PANEL_BORDER));
        EXPECT_TRUE(probe::same_rgb(at(W / 2, bar.bottom() - 1 - d), COLORS.PANEL_BORDER));
        EXPECT_TRUE(probe::same_rgb(at(bar.x + d, bar.centery()), COLORS.PANEL_BORDER));
        EXPECT_TRUE(probe::same_rgb(at(bar.right() - 1 - d, bar.centery()), COLORS.PANEL_BORDER));
    }
    EXPECT_TRUE(probe::same_rgb(at(bar.x + 40, bar.y - 1), COLORS.BACKGROUND));
    EXPECT_TRUE(probe::same_rgb(at(bar.x - 1, bar.centery()), COLORS.BACKGROUND));
    EXPECT_TRUE(probe::same_rgb(at(bar.right(), bar.centery()), COLORS.BACKGROUND));
    EXPECT_TRUE(probe::same_rgb(at(W / 2, bar.bottom()), COLORS.BACKGROUND));

    // Covers y 18 to 109, between the two border rows above and below, and starts 20 pixels in
    // from the bar's sides to miss the round corners. With no text given, the white must fill the
    // whole area.
    const Rect inside{40, 18, W - 80, 92};
    EXPECT_EQ(probe::count_matching(screen, inside, COLORS.WHITE), inside.width * inside.height);
}

// Text ink in the bar: anything but the bar's own colours and the background.
std::optional<Rect> text_ink(const gfx::Surface& s, const Rect& region) {
    return probe::bounds_of(s, region, [](Color c) {
        // Soft edge pixels of a letter are a mix of its colour and white, so they normally match
        // none of these three and count as ink.
        return !probe::same_rgb(c, COLORS.WHITE) && !probe::same_rgb(c, COLORS.BACKGROUND) &&
               !probe::same_rgb(c, COLORS.PANEL_BORDER);
    });
}

TEST_P(TopBar, EmptyCentreAndRightDrawNothingThere) {
    // Starts a third of the way across to leave out the left line, and stops before the 20 pixels
    // of margin and 2 of border. At 1440 that is x 480 to 1417.
    const Rect right_part{W / 3, 18, W - 20 - W / 3 - 2, 92};
    // Three ways to give no text on the right: nothing at all, no lines, or one empty line. The
    // centre is an empty string here and absent in the call after the loop.
    for (const std::optional<screens::Lines>& right :
         {std::optional<screens::Lines>{}, std::optional<screens::Lines>{screens::Lines{}},
          std::optional<screens::Lines>{screens::Lines{""}}}) {
        screen.fill(COLORS.BACKGROUND);
        ui->render_top_bar({"단계 3"}, std::string(), right);
        EXPECT_EQ(text_ink(screen, right_part), std::nullopt);
    }
    screen.fill(COLORS.BACKGROUND);
    ui->render_top_bar({"단계 3"}, std::nullopt, std::nullopt);
    EXPECT_EQ(text_ink(screen, right_part), std::nullopt);
}

TEST_P(TopBar, CentreLineInHeaderColourOnTheMiddle) {
    const std::string text = "어떤 마음인지 골라 주세요.";
    ui->render_top_bar({}, text, std::nullopt);
    // The line is centred on y 54, ten pixels above the bar's own middle at 64.
    const Rect place = centred(ui->font_medium(), text, W / 2, 54);
    const auto ink = text_ink(screen, {0, 0, W, 200});
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->intersect(place), *ink) << "ink " << *ink << " outside " << place;
    EXPECT_GT(probe::count_matching(screen, place, COLORS.HEADER), 0);
}

TEST_P(TopBar, RightLinesHangFromTheRightEdge) {
    const Rect right_half{W / 2, 0, W / 2, 200};
    ui->render_top_bar({}, std::nullopt, screens::Lines{"점수 1"});
    const auto first = text_ink(screen, right_half);
    ASSERT_TRUE(first);
    // The same image drawn alone on white tells where its ink sits inside it.
    const gfx::Surface image = ui->font_small().render("점수 1", COLORS.BLACK);
    // White like the bar, so soft edges mix to the same colours and the ink found here has the
    // size it has in the bar.
    gfx::Surface alone = gfx::Surface::opaque(image.width(), image.height());
    alone.fill(COLORS.WHITE);
    alone.blit(image, gfx::Point{0, 0});
    const auto ink = text_ink(alone, {0, 0, image.width(), image.height()});
    ASSERT_TRUE(ink);
    // The image's right edge is at W - 40 and its top at 30; the ink's own offset in the image is
    // added to that. An image 60 wide on the 1440 screen would start at x 1340.
    EXPECT_EQ(*first, (Rect{W - 40 - image.width() + ink->x, 30 + ink->y, ink->width, ink->height}))
        << "top-right corner at (W - 40, 30)";

    screen.fill(COLORS.BACKGROUND);
    // An empty line draws nothing but keeps its place, so the text moves down one step and not
    // sideways.
    ui->render_top_bar({}, std::nullopt, screens::Lines{"", "점수 1"});
    const auto second = text_ink(screen, right_half);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (Rect{first->x, first->y + small_step(30), first->width, first->height}));
}

// The lines step 30 pixels, or the face's line spacing where that is more.
TEST_P(TopBar, LeftLinesStepAtLeastThirtyPixelsWithNoLimit) {
    const int face = ui->font_small().height();
    const Rect left_part{0, 0, W / 3, 200};

    ui->render_top_bar({"단계 3"}, std::nullopt, std::nullopt);
    const auto alone = text_ink(screen, left_part);
    ASSERT_TRUE(alone);
    EXPECT_GE(alone->x, 40);
    EXPECT_GE(alone->y, 30);
    EXPECT_LE(alone->bottom(), 30 + face);

    // Two empty lines before it: it is the third line, past the bar's bottom.
    const int third_top = 30 + 2 * small_step(30);
    screen.fill(COLORS.BACKGROUND);
    ui->render_top_bar({"", "", "단계 3"}, std::nullopt, std::nullopt);
    const auto third = text_ink(screen, left_part);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->x, alone->x);
    EXPECT_EQ(third->width, alone->width);
    EXPECT_EQ(third->y, alone->y + third_top - 30);
    // Its lower edge lies over the background below the bar, where faint edge pixels may blend differently.
    EXPECT_NEAR(third->bottom(), alone->bottom() + third_top - 30, 1);
    EXPECT_GE(third->y, third_top);
    EXPECT_LE(third->bottom(), third_top + face);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TopBar, SIZES, size_name);

// `name` tells the cases apart in a failure; `color` is the outline's, by which the test finds the
// box.
struct FeedbackCase {
    const char* name;
    std::string text;
    Color color;
};

class Feedback : public UIRendererTest {};

TEST_P(Feedback, BoxHugsTheTextAboveTheBottom) {
    for (const FeedbackCase& c : {FeedbackCase{"correct", "맞았습니다.", COLORS.SUCCESS},
                                  FeedbackCase{"wrong", "눈썹과 입 모양을 다시 보세요.", COLORS.ERROR},
                                  FeedbackCase{"empty", "", COLORS.ERROR}}) {
        SCOPED_TRACE(c.name);
        screen.fill(COLORS.BACKGROUND);
        ui->render_feedback(c.text, c.color);

        // Empty text still gets a box, a full line high and as wide as the padding alone.
        const int text_w = c.text.empty() ? 0 : ui->font_medium().size(c.text).first;
        const Rect expected =
            Rect::anchored(gfx::Anchor::Center, {W / 2, H - 52}, text_w, ui->font_medium().height()).inflate(36, 20);
        // The outline has the exact colour on all four sides, so the bounds of that colour are
        // those of the box. Text in the same colour lies inside and does not change them.
        const auto box = probe::bounds_of(screen, {0, 0, W, H}, [&](Color p) { return probe::same_rgb(p, c.color); });
        ASSERT_TRUE(box);
        EXPECT_EQ(*box, expected);

        const int mid = expected.centery();
        for (int d : {0, 1, 2}) EXPECT_TRUE(probe::same_rgb(screen.get_at(expected.x + d, mid), c.color));
        EXPECT_TRUE(probe::same_rgb(screen.get_at(expected.x + 3, mid), COLORS.WHITE)) << "3-pixel outline";
        EXPECT_TRUE(probe::same_rgb(screen.get_at(expected.x, expected.y), COLORS.BACKGROUND)) << "rounded corner";
        EXPECT_EQ(stray_pixels({expected}, COLORS.BACKGROUND), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Feedback, SIZES, size_name);

// One completion screen to draw and what it should show. The three dy values are distances from
// the middle of the screen, and alpha is the strength of the white laid over the old picture.
struct CompletionCase {
    const char* name;
    std::function<void(screens::UIRenderer&, const screens::Lines&)> draw;
    int alpha;
    const char* title_key;
    int title_dy;
    int lines_dy;
    const char* hint_key;
    int hint_dy;
};

class Completion : public UIRendererTest {};

TEST_P(Completion, WashedScreenWithTitleLinesAndHint) {
    // The flag of render_level_complete stands for the last level. In this table it changes the
    // hint alone: next_level when false, press_space when true.
    const std::vector<CompletionCase> cases{
        {"level", [](screens::UIRenderer& r, const screens::Lines& l) { r.render_level_complete(l, false); }, 215,
         "complete", -80, -20, "next_level", 110},
        {"last_level", [](screens::UIRenderer& r, const screens::Lines& l) { r.render_level_complete(l, true); }, 215,
         "complete", -80, -20, "press_space", 110},
        {"game", [](screens::UIRenderer& r, const screens::Lines& l) { r.render_game_complete(l); }, 225,
         "all_complete", -70, -10, "menu", 115},
    };
    const screens::Lines lines{"이번 단계 점수 4 / 5", "정답 4개"};
    // Black put down before the drawing, in a corner the texts do not reach. It shows that the
    // wash lets the old picture through instead of painting over it.
    const Rect dark_patch{4, 4, 8, 8};
    const auto washed = [](Color c, int a) {
        // White at strength a over a channel value v. With a = 215, black becomes 215 and v = 100
        // becomes 215 + 100 * 40 / 255 = 230 in whole numbers. The renderer may round otherwise,
        // which the tolerance of 1 below allows for.
        const auto ch = [a](int v) { return 255 * a / 255 + v * (255 - a) / 255; };
        return gfx::rgb(ch(c.r), ch(c.g), ch(c.b));
    };

    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.fill(COLORS.BACKGROUND);
        screen.fill_rect(dark_patch, COLORS.BLACK);
        c.draw(*ui, lines);

        // Taken near a corner away from the texts; this washed colour is the background for the
        // stray count below.
        const Color plain = screen.get_at(W - 2, H - 2);
        EXPECT_TRUE(probe::near_rgb(plain, washed(COLORS.BACKGROUND, c.alpha), 1)) << plain;
        EXPECT_TRUE(probe::near_rgb(screen.get_at(6, 6), washed(COLORS.BLACK, c.alpha), 1)) << screen.get_at(6, 6);

        const std::string title = lang.get_text(c.title_key);
        const std::string hint = lang.get_text(c.hint_key);
        const Rect title_place = centred(ui->font_large(), title, W / 2, H / 2 + c.title_dy);
        const Rect line0 = centred(ui->font_medium(), lines[0], W / 2, H / 2 + c.lines_dy);
        const int step = std::max(42, ui->font_medium().line_skip());
        const Rect line1 = centred(ui->font_medium(), lines[1], W / 2, H / 2 + c.lines_dy + step);
        const Rect hint_place = centred(ui->font_small(), hint, W / 2, H / 2 + c.hint_dy);

        // Counts pixels of the exact colour, so the bounds are those of the letters' solid parts
        // and not of their soft edges. Title, lines and hint differ in colour, which keeps them
        // apart.
        const auto exactly = [&](Color want) {
            return probe::bounds_of(screen, {0, 0, W, H}, [want](Color p) { return probe::same_rgb(p, want); });
        };
        const auto title_ink = exactly(COLORS.SUCCESS);
        ASSERT_TRUE(title_ink);
        EXPECT_EQ(title_ink->intersect(title_place), *title_ink) << *title_ink << " vs " << title_place;
        EXPECT_GT(title_ink->width, title_place.width / 2);

        // The dark patch does not disturb this: the wash has turned it grey, so the black that is
        // left belongs to the two lines.
        const auto line_ink = exactly(COLORS.BLACK);
        ASSERT_TRUE(line_ink);
        EXPECT_GE(line_ink->y, line0.y);
        EXPECT_LE(line_ink->bottom(), line1.bottom());
        EXPECT_GT(line_ink->bottom(), line0.bottom()) << "the second line lies below the first";

        // The hint's width tells which text it is.
        const auto hint_ink = exactly(COLORS.DARK_GRAY);
        ASSERT_TRUE(hint_ink);
        EXPECT_EQ(hint_ink->intersect(hint_place), *hint_ink) << *hint_ink << " vs " << hint_place;
        EXPECT_GE(hint_ink->width, hint_place.width - 16);

        // The patch has to be allowed, because its washed black is not the plain colour.
        EXPECT_EQ(stray_pixels({dark_patch, title_place, line0, line1, hint_place}, plain), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Completion, SIZES, size_name);

// Between one line's ink and the next there are a few clear rows, on every
// screen: lines that touch, or nearly, are hard to read for older eyes. Lines
// a face's line spacing apart leave five or more.
using EveryScreen = UIRendererTest;
constexpr int kClearRows = 4;

TEST_P(EveryScreen, NoLineOfTextTouchesAnother) {
    const screens::Lines two{"이번 단계 점수 4 / 5", "정답 4개"};
    const Rect middle{W / 2 - 60, 0, 120, H};  // every centred line crosses it
    struct Case {
        const char* name;
        std::function<void()> draw;
        Rect region;  // holds the lines and nothing else, its top-left pixel plain
        const gfx::Font& tallest;  // the largest face there: no one line's ink is taller
        int lines;
    };
    const Case cases[] = {
        {"menu", [&] { ui->render_menu(); }, middle, ui->font_large(), 3},
        {"top bar",
         [&] {
             ui->render_top_bar({"단계 20", "문항 5 / 5"}, std::string("어떤 마음인지 골라 주세요."),
                                screens::Lines{"점수 5"});
         },
         {40, 18, 230, 92},
         ui->font_small(),
         2},
        {"level complete", [&] { ui->render_level_complete(two, false); }, middle, ui->font_large(), 4},
        {"game complete", [&] { ui->render_game_complete(two); }, middle, ui->font_large(), 4},
        // The lines that fit above the bottom hint, but for four blank ones, and the hint.
        {"guide", [&] { ui->render_license(0); }, {42, 88, W - 84, H - 88}, ui->font_small(), H == 900 ? 15 : 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.fill(COLORS.BACKGROUND);
        c.draw();
        // Read from the picture itself, since the completion screens wash the background and the
        // inside of the bar is white.
        const Color plain = screen.get_at(c.region.x, c.region.y);
        // A span is a run of rows with ink in the region. Lines that touch share one span, so the
        // count below comes out too low.
        const auto spans = probe::ink_rows(screen, c.region, [plain](Color p) { return !probe::same_rgb(p, plain); });
        std::string found;
        for (const probe::RowSpan& span : spans) {
            // Piece by piece: GCC 12 at -O3 misreads `" " + std::string` as an overlapping copy.
            found += ' ';
            found += std::to_string(span.top);
            found += '-';
            found += std::to_string(span.bottom);
        }
        EXPECT_EQ(static_cast<int>(spans.size()), c.lines) << "rows with ink:" << found;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // The count could still be right if one span held two lines and another line were
            // split in two, so no span may be taller than the largest face.
            EXPECT_LE(spans[i].bottom - spans[i].top, c.tallest.height()) << "lines run together:" << found;
            if (i > 0) {
                // A span that ends at 30 and a next one that starts at 34 leave 4, the least that
                // passes.
                EXPECT_GE(spans[i].top - spans[i - 1].bottom, kClearRows) << "rows with ink:" << found;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryScreen, SIZES, size_name);

// What the guide shows on one screen size when scrolled to `offset`. last_line is not read when
// first_line is empty, so the 0 given there says nothing.
struct GuideCase {
    ScreenSize size;
    int offset;
    std::optional<int> first_line;  // first non-blank line drawn; nothing when none is
    int last_line;                  // last non-blank line drawn
};

void PrintTo(const GuideCase& c, std::ostream* os) {
    *os << c.size.w << "x" << c.size.h << " offset " << c.offset;
}

class Guide : public ::testing::TestWithParam<GuideCase> {
protected:
};

TEST_P(Guide, ShowsOnlyLinesInsideTheBand) {
    const GuideCase& c = GetParam();
    const int W = c.size.w;
    const int H = c.size.h;
    const gamedata::LanguageManager lang;
    gfx::Surface screen = gfx::Surface::opaque(W, H);
    screen.fill(COLORS.BACKGROUND);
    screens::UIRenderer ui(screen, lang, gamedata::screen_settings_for(W, H));
    ui.render_license(c.offset);

    // Line i's top is 110 + step * (i - offset), the step being the face's line spacing.
    const int face = ui.font_small().height();
    // The step is a long long, and top_of widens the offset too, so that line - offset cannot
    // overflow: 0 minus INT_MIN is 2147483648, one more than an int holds.
    const long long step = std::max(24, ui.font_small().line_skip());
    auto top_of = [&](int line) { return static_cast<int>(110 + step * (line - static_cast<long long>(c.offset))); };

    // Every guide line starts with ink right at x = 42; the title and the hint are centred far from it.
    const auto ink = probe::ink_bounds(screen, {42, 60, 40, H - 60}, COLORS.BACKGROUND);
    if (!c.first_line) {
        EXPECT_EQ(ink, std::nullopt) << *ink;
    } else {
        ASSERT_TRUE(ink);
        // The ink must begin in the upper half of the first line and end in the lower half of the
        // last. Tops are at least a face apart, so one line too many or too few at either end
        // fails here.
        EXPECT_GE(ink->y, top_of(*c.first_line));
        EXPECT_LT(ink->y, top_of(*c.first_line) + face / 2);
        EXPECT_GT(ink->bottom(), top_of(c.last_line) + face / 2);
        EXPECT_LE(ink->bottom(), top_of(c.last_line) + face);
    }

    const std::string title = lang.get_text("license_title");
    const std::string hint = lang.get_text("press_esc");
    const Rect title_place = Rect::anchored(gfx::Anchor::Center, {W / 2, 54}, ui.font_large().size(title).first,
                                            ui.font_large().height());
    const Rect hint_place = Rect::anchored(gfx::Anchor::Center, {W / 2, H - 26}, ui.font_small().size(hint).first,
                                           ui.font_small().height());
    // The title and the hint are looked for at every offset in the table, also where no line of
    // the guide is drawn.
    EXPECT_GT(probe::count_matching(screen, title_place, COLORS.BLACK), 0);
    EXPECT_GT(probe::count_matching(screen, hint_place, COLORS.DARK_GRAY), 0);
}

TEST_P(Guide, NeighbouringLinesDoNotOverlap) {
    const GuideCase& c = GetParam();
    const gamedata::LanguageManager lang;
    gfx::Surface screen = gfx::Surface::opaque(c.size.w, c.size.h);
    screens::UIRenderer ui(screen, lang, gamedata::screen_settings_for(c.size.w, c.size.h));
    // Nothing needs drawing: it is enough that the step between two tops is no smaller than the
    // face is high, which the test above relies on as well.
    EXPECT_GE(std::max(24, ui.font_small().line_skip()), ui.font_small().height());
}

// Drawn when 80 <= top <= H - 60 and the line ends above the bottom hint
// (top 854 at 900 high, 698 at 740). Lines 1, 6, 12 and 14 of the guide are
// blank; the whole guide fits at offset 0 on the larger screen, all but its
// last line on the smaller one.
INSTANTIATE_TEST_SUITE_P(
    Offsets, Guide,
    ::testing::Values(GuideCase{{1440, 900}, 0, 0, 17},
                      GuideCase{{1440, 900}, 2, 2, 17},  // lines 0 and 1 are above the band
                      GuideCase{{1440, 900}, 17, 17, 17},
                      GuideCase{{1440, 900}, 18, std::nullopt, 0},
                      GuideCase{{1440, 900}, -17, 0, 0},  // line 1 would end on the hint
                      GuideCase{{1440, 900}, -18, std::nullopt, 0},
                      GuideCase{{1440, 900}, INT_MAX, std::nullopt, 0},
                      GuideCase{{1440, 900}, INT_MIN, std::nullopt, 0},
                      GuideCase{{1100, 740}, 0, 0, 16}, GuideCase{{1100, 740}, 2, 2, 17},
                      GuideCase{{1100, 740}, 19, std::nullopt, 0},
                      GuideCase{{1100, 740}, -11, 0, 5}),  // line 6 is blank, line 7 below the band
    [](const ::testing::TestParamInfo<GuideCase>& p) {
        // A minus sign may not stand in a test's name, so -17 gives 1440x900_offset_minus_17. The
        // offset is widened before its sign is changed, because INT_MIN has no positive
        // counterpart in an int.
        const int o = p.param.offset;
        return std::to_string(p.param.size.w) + "x" + std::to_string(p.param.size.h) + "_offset_" +
               (o < 0 ? "minus_" + std::to_string(-static_cast<long long>(o)) : std::to_string(o));
    });

}  // namespace
