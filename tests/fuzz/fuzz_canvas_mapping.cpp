// A pointer through the page canvas, with NaN, infinities, huge and tiny
// numbers anywhere in the page's metrics or the finger's fractions: the
// answer is a pixel of the screen (the one-past edges included) or nothing.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/canvas.h"
#include "fuzz_support.h"

namespace {

std::optional<double> maybe(fuzz::Input& in) {
    if (in.byte() % 5 == 0) return std::nullopt;
    return in.number();
}

bool on_screen(const std::optional<gfx::Point>& p, gfx::Size screen) {
    return !p || (p->x >= 0 && p->x <= screen.width && p->y >= 0 && p->y <= screen.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t size_kind = in.byte();
    gfx::Size screen{1440, 900};
    if (size_kind % 3 == 1) screen = {in.raw<std::uint16_t>(), in.raw<std::uint16_t>()};
    if (size_kind % 3 == 2) screen = {in.raw<std::int32_t>() & 0x7fffffff, in.raw<std::int32_t>() & 0x7fffffff};

    std::optional<platform::CanvasMetrics> metrics;
    if (in.byte() % 4 != 0) {
        platform::CanvasMetrics m;
        m.left = maybe(in);
        m.top = maybe(in);
        m.width = maybe(in);
        m.height = maybe(in);
        m.clientX = maybe(in);
        m.clientY = maybe(in);
        m.viewportWidth = maybe(in);
        m.viewportHeight = maybe(in);
        metrics = m;
    }

    const double cx = in.number();
    const double cy = in.number();
    FUZZ_CHECK(on_screen(platform::map_web_client_to_screen(cx, cy, screen, metrics), screen));

    gfx::Event finger;
    finger.type = gfx::EventType::FingerDown;
    finger.x = maybe(in);
    finger.y = maybe(in);
    const bool web = in.byte() % 2 == 0;
    const platform::CanvasMetricsSource source = [&metrics] { return metrics; };
    FUZZ_CHECK(on_screen(platform::get_touch_pos(finger, screen, web, source), screen));
    FUZZ_CHECK(on_screen(platform::get_touch_pos(finger, screen, web, platform::CanvasMetricsSource()), screen));
    return 0;
}
