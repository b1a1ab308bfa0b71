#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "gamedata/identity.h"
#include "gfx/color.h"
#include "gfx/video.h"

// This game's settings: sizes, palette, states, people, moods, difficulty.
namespace gamedata {

inline constexpr int FPS = 60;
inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int FEEDBACK_DURATION = 72;
inline constexpr int TRIALS_PER_LEVEL = 5;

// The screen size and the type sizes that follow from its height, in layout
// units; the window has SCALE pixels for each (1.5 on a display scaled to 150 %).
struct ScreenSettings {
    int SCREEN_WIDTH = 1440;
    int SCREEN_HEIGHT = 900;
    int FONT_SIZE_LARGE = 67;
    int FONT_SIZE_MEDIUM = 49;
    int FONT_SIZE_SMALL = 34;
    double SCALE = 1.0;
    friend constexpr bool operator==(const ScreenSettings&, const ScreenSettings&) = default;
};

// Type sizes for a screen of width x height.
ScreenSettings screen_settings_for(int width, int height);

// Window size for a display of the given size: at most 1440 x 900, at least
// 1100 x 740, leaving 60 x 90 free; 1440 x 900 when the display is unknown.
gfx::Size screen_size_for_display(std::optional<gfx::Size> display);

// The window on a display: its size in layout units and its pixels per unit.
struct WindowFit {
    gfx::Size size;
    double scale = 1.0;
    friend constexpr bool operator==(const WindowFit&, const WindowFit&) = default;
};

// For a display of `display` pixels, `usable` of them free of task bars, at
// `scale`: the size an unscaled display of display / scale would get, so
// the window takes the same share of the screen at every scaling. Where that
// size at that scale would not fit the usable part with room for a title
// bar, the scale is lowered to fit, but never below 1 (at 1 nothing changes).
WindowFit window_for_display(gfx::Size display, gfx::Size usable, double scale);

// Queries the display (starting SDL if needed); 1440 x 900 at 1 in the browser or on failure.
WindowFit get_optimal_window();

struct Palette {
    gfx::Color WHITE = gfx::rgb(255, 255, 255);
    gfx::Color BLACK = gfx::rgb(52, 46, 54);
    gfx::Color DARK_GRAY = gfx::rgb(112, 104, 116);
    gfx::Color LIGHT_GRAY = gfx::rgb(240, 236, 242);
    gfx::Color BACKGROUND = gfx::rgb(252, 249, 253);
    gfx::Color PANEL = gfx::rgb(244, 236, 246);
    gfx::Color PANEL_BORDER = gfx::rgb(192, 164, 196);
    gfx::Color SUCCESS = gfx::rgb(73, 171, 112);
    gfx::Color ERROR = gfx::rgb(215, 95, 95);
    gfx::Color ACCENT = gfx::rgb(248, 188, 96);
    gfx::Color HEADER = gfx::rgb(146, 104, 150);
    gfx::Color SOFT_BLUE = gfx::rgb(243, 232, 245);
};
inline constexpr Palette COLORS{};

inline constexpr std::array<std::string_view, 3> PEOPLE{"woman", "man", "elder"};

// MOODS, the moods' keys and labels, stand in content/identity.h.

// The label of a mood key; nothing for an unknown key.
std::optional<std::string_view> mood_label(std::string_view key);

// Moods easily confused with a mood, in the order they are offered first.
std::span<const std::string_view> close_moods(std::string_view mood_key);

struct LevelConfig {
    bool use_close = false;
    int option_count = 3;
    friend constexpr bool operator==(const LevelConfig&, const LevelConfig&) = default;
};
LevelConfig get_level_config(int level_index);

}  // namespace gamedata
