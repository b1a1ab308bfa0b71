#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/event.h"
#include "gfx/font.h"
#include "gfx/rect.h"
#include "gfx/surface.h"
#include "gfx/video.h"

namespace content {

// True exactly in the browser build; fixed for the run.
#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// The build target's platform word: "linux", "win32", "darwin" or "emscripten".
std::string platform_identifier();
// "Windows", "macOS", "Linux" or the identifier itself.
std::string platform_name(std::string_view identifier);
std::string get_platform();
bool is_windows();
bool is_macos();
bool is_linux();

// Windows DPI awareness; on Linux SDL_AUDIODRIVER=pulseaudio when unset.
void setup_platform_environment();

// The system font family to ask for, lower case without spaces.
std::string get_font_name();
// The same for a given platform identifier.
std::string font_family_for(std::string_view identifier);

// The directory that holds the program's files (assets/ lies there).
std::filesystem::path resource_base_dir();
std::string get_resource_path(std::string_view relative_path,
                              const std::filesystem::path& base = resource_base_dir());
std::string get_resource_path(std::initializer_list<std::string_view> parts,
                              const std::filesystem::path& base = resource_base_dir());

// The font file candidates that exist, in the order they are tried.
std::vector<std::string> get_font_paths(const std::filesystem::path& base = resource_base_dir());
// First font file candidate that exists, if any.
std::optional<std::string> get_font_path(const std::filesystem::path& base = resource_base_dir());
// Always a font: the first file that opens, else the system family, else the
// compiled-in face.
gfx::Font load_ui_font(int size, const std::filesystem::path& base = resource_base_dir());
// The same face for a screen of that scale (gfx::Surface): opened at its size
// in pixels, measured in layout units.
gfx::Font load_ui_font_scaled(int size, double scale);

// The host page's canvas measurements, in page client pixels.
struct CanvasMetrics {
    std::optional<double> left, top, width, height;
    std::optional<double> clientX, clientY;
    std::optional<double> viewportWidth, viewportHeight;
};
using CanvasMetricsSource = std::function<std::optional<CanvasMetrics>()>;
// The page's current metrics object (browser build); nothing elsewhere.
std::optional<CanvasMetrics> get_web_canvas_metrics();

// A page client point to a screen pixel through the canvas, or nothing.
std::optional<gfx::Point> map_web_client_to_screen(double cx, double cy, gfx::Size screen,
                                                   const std::optional<CanvasMetrics>& metrics);

// Screen position of a pointer event, or nothing (the press is ignored).
std::optional<gfx::Point> get_touch_pos(const gfx::Event& event, const gfx::Surface& screen);
// The same with the build and the metrics source given, so both paths can be exercised anywhere.
std::optional<gfx::Point> get_touch_pos(const gfx::Event& event, gfx::Size screen, bool web,
                                        const CanvasMetricsSource& metrics);

}  // namespace content
