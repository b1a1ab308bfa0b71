/*
 * Works out the window, the type sizes, the easily confused moods and the difficulty of a level.
 * get_optimal_window measures the display and hands the figures to window_for_display, which picks
 * a size in unscaled units through screen_size_for_display and then limits the scale. The other
 * functions depend on their arguments and fixed tables alone.
 */
#include "gamedata/constants.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/system.h"

namespace gamedata {

namespace {

// The product is cut, not rounded: 900 * 0.075 = 67.5 gives 67, the default large size in
// ScreenSettings.
int scaled_size(int height, double factor, int floor) {
    return std::max(floor, static_cast<int>(height * factor));
}

// Keys as spelled in MOODS. These arrays live as long as the program, so the spans close_moods
// returns stay valid.
constexpr std::array<std::string_view, 2> CLOSE_SAD{"worried", "calm"};
constexpr std::array<std::string_view, 2> CLOSE_WORRIED{"sad", "surprised"};
constexpr std::array<std::string_view, 2> CLOSE_SURPRISED{"worried", "happy"};
constexpr std::array<std::string_view, 2> CLOSE_ANGRY{"worried", "sad"};
constexpr std::array<std::string_view, 2> CLOSE_HAPPY{"calm", "surprised"};
constexpr std::array<std::string_view, 2> CLOSE_CALM{"happy", "sad"};

}  // namespace

ScreenSettings screen_settings_for(int width, int height) {
    return {width, height, scaled_size(height, 0.075, 52), scaled_size(height, 0.055, 38),
            scaled_size(height, 0.038, 28)};
}

gfx::Size screen_size_for_display(std::optional<gfx::Size> display) {
    if (!display) return {1440, 900};
    // The lower bound wins over the free margin: a 1280 x 800 display gives 1220 x 740, not 1220 x
    // 710.
    return {std::min(1440, std::max(1100, display->width - 60)), std::min(900, std::max(740, display->height - 90))};
}

WindowFit window_for_display(gfx::Size display, gfx::Size usable, double scale) {
    // Also keeps zero, negative and NaN scales out of the divisions below.
    if (!std::isfinite(scale) || scale <= 1.0) return {screen_size_for_display(display), 1.0};
    const gfx::Size size = screen_size_for_display(gfx::Size{static_cast<int>(std::lround(display.width / scale)),
                                                             static_cast<int>(std::lround(display.height / scale))});
    // Room above the window for its title bar, which grows with the scaling too.
    constexpr double TITLE_BAR = 40.0;
    // For 1920 x 1080 at 1.5 with 1920 x 1040 usable, the size is 1220 x 740; the height allows
    // 1040 / 780 = 1.33, so the scale drops from 1.5 to 1.33.
    const double fits = std::min(usable.width / static_cast<double>(size.width),
                                 usable.height / (size.height + TITLE_BAR));
    return {size, std::max(1.0, std::min(scale, fits))};
}

WindowFit get_optimal_window() {
    // Answered before any display call is made.
    if (platform::IS_WEB_PLATFORM) return {{1440, 900}, 1.0};
    try {
        if (!gfx::is_started()) gfx::init();
        return window_for_display(gfx::display_size(), gfx::usable_display_size(), gfx::display_scale());
    } catch (const std::exception&) {
        return {screen_size_for_display(std::nullopt), 1.0};
    }
}

std::optional<std::string_view> mood_label(std::string_view key) {
    for (const Mood& mood : MOODS) {
        if (mood.key == key) return mood.label;
    }
    return std::nullopt;
}

// An unknown key gives an empty span.
std::span<const std::string_view> close_moods(std::string_view mood_key) {
    if (mood_key == "sad") return CLOSE_SAD;
    if (mood_key == "worried") return CLOSE_WORRIED;
    if (mood_key == "surprised") return CLOSE_SURPRISED;
    if (mood_key == "angry") return CLOSE_ANGRY;
    if (mood_key == "happy") return CLOSE_HAPPY;
    if (mood_key == "calm") return CLOSE_CALM;
    return {};
}

// Index 6 still has three options, 7 to 13 have four, and from 14 on close moods are used too; no
// index is rejected.
LevelConfig get_level_config(int level_index) {
    if (level_index <= 6) return {false, 3};
    if (level_index <= 13) return {false, 4};
    return {true, 4};
}

}  // namespace gamedata
