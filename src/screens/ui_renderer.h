#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/constants.h"
#include "gamedata/language.h"
#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/surface.h"

namespace screens {

using Lines = std::vector<std::string>;

// The read-aloud switch as the desktop menu shows it: on, off, or off
// because this computer has no Korean voice.
enum class ReadAloudSwitch { off, on, no_voice };

// The menu's lines for the staff stay below this: above it lie the title, the
// subtitle, the player's line, the start button, the row for who plays and
// their lines.
inline constexpr int MENU_NOTE_TOP = 600;
// The centre of the menu's line of keys, this far above the bottom.
inline constexpr int MENU_KEYS_ABOVE_BOTTOM = 70;

// Draws every screen that is not the play area itself: the menu, the top bar,
// the feedback message, both completion screens and the guide screen.
//
// The six drawing operations are function members, so that one renderer
// object can have them replaced at run time (the browser overlay records
// what would be drawn instead). Each starts as the renderer's own drawing.
class UIRenderer {
public:
    UIRenderer(gfx::Surface& screen, const gamedata::LanguageManager& lang, const gamedata::ScreenSettings& settings);

    std::function<void()> draw_menu;
    std::function<void(const Lines& left_lines, const std::optional<std::string>& center_line,
                       const std::optional<Lines>& right_lines)>
        draw_top_bar;
    std::function<void(const std::string& text, gfx::Color color)> draw_feedback;
    std::function<void(const Lines& summary_lines, bool is_last_level)> draw_level_complete;
    std::function<void(const Lines& summary_lines)> draw_game_complete;
    std::function<void(int scroll_offset)> draw_license;

    // The renderer's own drawings, which the members above start as.
    void render_menu();
    // The menu's line of keys: the guide, the read-aloud switch and, while
    // it is on, the key that reads the question again.
    std::string menu_key_line() const;
    void render_top_bar(const Lines& left_lines, const std::optional<std::string>& center_line,
                        const std::optional<Lines>& right_lines);
    void render_feedback(const std::string& text, gfx::Color color);
    void render_level_complete(const Lines& summary_lines, bool is_last_level);
    void render_game_complete(const Lines& summary_lines);
    void render_license(int scroll_offset);

    // Where a completion screen puts its parts, relative to the screen's centre.
    struct SummaryLayout {
        int wash_alpha;
        std::string_view title_key;
        int title_dy;
        int lines_dy;
        std::string_view hint_key;
        int hint_dy;
    };
    void render_summary(const SummaryLayout& layout, const Lines& summary_lines);

    // The interface faces, opened when first drawn with: the browser shows
    // its texts on the page and never opens them, so its first frame comes
    // sooner.
    const gfx::Font& font_large() const;
    const gfx::Font& font_medium() const;
    const gfx::Font& font_small() const;

    // The menu's key line names the read-aloud switch in this state; the
    // engine sets it before each frame.
    ReadAloudSwitch read_aloud = ReadAloudSwitch::off;
    // The closing screen ends a check-up: it thanks, with no score.
    bool checkup_finished = false;
    // Room the top bar leaves free at its right end for a button the engine
    // draws there ("처음 화면으로"); 0 for none.
    int top_bar_right_room = 0;

    gfx::Surface& screen;
    const gamedata::LanguageManager& lang;
    gamedata::ScreenSettings settings;
    // Lines for the staff under the menu's subtitle (rows not yet stored),
    // parted by line ends; empty for none.
    std::string staff_note;

private:
    mutable std::optional<gfx::Font> font_large_;
    mutable std::optional<gfx::Font> font_medium_;
    mutable std::optional<gfx::Font> font_small_;
};

}  // namespace screens
