#pragma once

#include <functional>
#include <optional>

#include "gfx/event.h"
#include "gfx/rect.h"
#include "gfx/surface.h"
#include "gfx/video.h"

// Where a press lands on the screen: in the browser through the host page's
// canvas measurements, elsewhere from SDL's own numbers.
namespace platform {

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

}  // namespace platform
