#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "platform/system.h"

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

namespace platform {

namespace {

bool finite_all(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// rel must already lie in [0, 1], so the product fits the int range of extent.
int scale_fraction(double rel, int extent) { return static_cast<int>(rel * extent); }

}  // namespace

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

}  // namespace platform
