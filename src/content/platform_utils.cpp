#include "content/platform_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "os/file_path.h"
#include "os/program_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Fills out[0..7] and returns a bit per field that holds a finite number, or
// -1 when the page has no metrics object. Getters may throw, so each field is
// read on its own.
EM_JS(int, ondari_read_canvas_metrics, (double* out), {
    var metrics;
    try {
        metrics = (typeof window !== 'undefined') ? window.__veltCanvasMetrics : undefined;
    } catch (e) {
        return -1;
    }
    if (metrics === null || (typeof metrics !== 'object' && typeof metrics !== 'function')) return -1;
    var names = ['left', 'top', 'width', 'height', 'clientX', 'clientY', 'viewportWidth', 'viewportHeight'];
    var present = 0;
    for (var i = 0; i < names.length; i++) {
        var value;
        try {
            value = metrics[names[i]];
        } catch (e) {
            continue;
        }
        if (typeof value === 'number' && isFinite(value)) {
            HEAPF64[(out >> 3) + i] = value;
            present |= (1 << i);
        }
    }
    return present;
});
#endif

namespace content {

namespace fs = std::filesystem;

std::string platform_identifier() {
#if defined(__EMSCRIPTEN__)
    return "emscripten";
#elif defined(_WIN32)
    return "win32";
#elif defined(__APPLE__)
    return "darwin";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown";
#endif
}

std::string platform_name(std::string_view identifier) {
    if (identifier.starts_with("win")) return "Windows";
    if (identifier.starts_with("darwin")) return "macOS";
    if (identifier.starts_with("linux")) return "Linux";
    return std::string(identifier);
}

std::string get_platform() { return platform_name(platform_identifier()); }

bool is_windows() { return platform_identifier().starts_with("win"); }
bool is_macos() { return platform_identifier().starts_with("darwin"); }
bool is_linux() { return platform_identifier().starts_with("linux"); }

void setup_platform_environment() {
#if defined(_WIN32)
    // Without this Windows bitmap-stretches the window on high-DPI screens and
    // the text goes blurry. Older systems lack the call; that is harmless.
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using SetAwareFn = BOOL(WINAPI*)();
        if (FARPROC proc = GetProcAddress(user32, "SetProcessDPIAware")) {
            reinterpret_cast<SetAwareFn>(reinterpret_cast<void (*)()>(proc))();
        }
        FreeLibrary(user32);
    }
#elif defined(__linux__) && !defined(__EMSCRIPTEN__)
    // SDL may otherwise pick a driver that is silent on common desktops; a
    // value the user set, even an empty one, wins.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
#endif
}

std::string font_family_for(std::string_view identifier) {
    if (identifier.starts_with("win")) return "malgungothic";
    if (identifier.starts_with("darwin")) return "applegothic";
    return "notosanscjkkr";
}

std::string get_font_name() { return font_family_for(platform_identifier()); }

namespace {

bool finite_all(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// rel must already lie in [0, 1], so the product fits the int range of extent.
int scale_fraction(double rel, int extent) { return static_cast<int>(rel * extent); }

}  // namespace

// The program's files lie beside it, wherever it was unpacked or installed.
fs::path resource_base_dir() { return os::program_directory(); }

std::string get_resource_path(std::string_view relative_path, const fs::path& base) {
    return os::utf8_text(base / os::utf8_path(relative_path));
}

std::string get_resource_path(std::initializer_list<std::string_view> parts, const fs::path& base) {
    fs::path path = base;
    for (std::string_view part : parts) path /= os::utf8_path(part);
    return os::utf8_text(path);
}

std::vector<std::string> get_font_paths(const fs::path& base) {
    // Joined part by part, so each path has the platform's own separators.
    const std::array<fs::path, 3> candidates = {fs::path("assets") / "fonts" / "malgun.ttf", "malgun.ttf",
                                                 "NotoSansKR-VF.ttf"};
    std::vector<std::string> paths;
    for (const fs::path& candidate : candidates) {
        const fs::path path = base / candidate;
        std::error_code error;
        if (fs::exists(path, error)) paths.push_back(os::utf8_text(path));
    }
    return paths;
}

std::optional<std::string> get_font_path(const fs::path& base) {
    std::vector<std::string> paths = get_font_paths(base);
    if (paths.empty()) return std::nullopt;
    return std::move(paths.front());
}

gfx::Font load_ui_font(int size, const fs::path& base) {
    // A damaged first file must not hide a good one after it.
    for (const std::string& path : get_font_paths(base)) {
        if (std::optional<gfx::Font> font = gfx::Font::open_file(path, size)) return std::move(*font);
    }
    try {
        return gfx::Font::open_system(get_font_name(), size);
    } catch (...) {
        return gfx::Font::open_default(size);
    }
}

std::optional<CanvasMetrics> get_web_canvas_metrics() {
#ifdef __EMSCRIPTEN__
    // The page moves and resizes the canvas at will, so nothing is cached.
    std::array<double, 8> values{};
    const int present = ondari_read_canvas_metrics(values.data());
    if (present < 0) return std::nullopt;
    auto field = [&](int i) -> std::optional<double> {
        if ((present & (1 << i)) == 0 || !std::isfinite(values[static_cast<std::size_t>(i)])) return std::nullopt;
        return values[static_cast<std::size_t>(i)];
    };
    CanvasMetrics metrics;
    metrics.left = field(0);
    metrics.top = field(1);
    metrics.width = field(2);
    metrics.height = field(3);
    metrics.clientX = field(4);
    metrics.clientY = field(5);
    metrics.viewportWidth = field(6);
    metrics.viewportHeight = field(7);
    return metrics;
#else
    return std::nullopt;
#endif
}

std::optional<gfx::Point> map_web_client_to_screen(double cx, double cy, gfx::Size screen,
                                                   const std::optional<CanvasMetrics>& metrics) {
    if (!metrics) return std::nullopt;
    const CanvasMetrics& m = *metrics;
    if (!m.left || !m.top || !m.width || !m.height) return std::nullopt;
    const double left = *m.left, top = *m.top, width = *m.width, height = *m.height;
    if (!finite_all({cx, cy, left, top, width, height})) return std::nullopt;
    if (width == 0.0 || height == 0.0) return std::nullopt;
    // Huge operands can still overflow the subtraction or the division.
    const double qx = (cx - left) / width;
    const double qy = (cy - top) / height;
    if (!finite_all({qx, qy})) return std::nullopt;
    return gfx::Point{scale_fraction(std::clamp(qx, 0.0, 1.0), screen.width),
                      scale_fraction(std::clamp(qy, 0.0, 1.0), screen.height)};
}

std::optional<gfx::Point> get_touch_pos(const gfx::Event& event, gfx::Size screen, bool web,
                                        const CanvasMetricsSource& metrics) {
    if (event.pos) return *event.pos;

    // In the browser the finger fractions SDL reports can be off when the page
    // scales the canvas, so the page's own numbers are preferred.
    if (web && metrics) {
        if (const std::optional<CanvasMetrics> m = metrics()) {
            if (m->clientX && m->clientY) {
                if (auto p = map_web_client_to_screen(*m->clientX, *m->clientY, screen, m)) return p;
            }
            if (event.x && event.y && m->viewportWidth && m->viewportHeight && *m->viewportWidth != 0.0 &&
                *m->viewportHeight != 0.0) {
                if (auto p = map_web_client_to_screen(*event.x * *m->viewportWidth,
                                                      *event.y * *m->viewportHeight, screen, m)) {
                    return p;
                }
            }
        }
    }

    if (event.x && event.y) {
        if (std::isnan(*event.x) || std::isnan(*event.y)) return std::nullopt;
        return gfx::Point{scale_fraction(std::clamp(*event.x, 0.0, 1.0), screen.width),
                          scale_fraction(std::clamp(*event.y, 0.0, 1.0), screen.height)};
    }
    return std::nullopt;
}

std::optional<gfx::Point> get_touch_pos(const gfx::Event& event, const gfx::Surface& screen) {
    const auto [width, height] = screen.get_size();
    return get_touch_pos(event, gfx::Size{width, height}, IS_WEB_PLATFORM, get_web_canvas_metrics);
}

}  // namespace content
