// move_rect_focus on any rectangles (huge, negative, overlapping, empty),
// any current index and any key: the answer is always a valid index, 0 for
// no buttons, and an arrow moves only to a button lying that way or, when
// none does, to the far edge. Drawing the focus ring around any rectangle,
// with any padding and width, is safe.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "gfx/keys.h"
#include "ui/focus.h"

namespace {

int key_of(std::uint8_t b, fuzz::Input& in) {
    static constexpr int keys[] = {gfx::keys::LEFT, gfx::keys::RIGHT, gfx::keys::UP, gfx::keys::DOWN,
                                   gfx::keys::SPACE, gfx::keys::RETURN};
    if (b < 240) return keys[b % 4];
    if (b < 250) return keys[4 + b % 2];
    return in.raw<std::int32_t>();
}

std::int64_t centre(std::int64_t start, std::int64_t extent) {
    return start + (extent >= 0 ? extent / 2 : -((-extent + 1) / 2));
}

}  // namespace

// Input: a byte count of rects, a current index (or none), a key, then the rects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::size_t count = in.byte() % 24;
    const std::uint8_t index_kind = in.byte();
    std::optional<int> current;
    if (index_kind % 3 == 1) current = static_cast<int>(in.byte() % 26) - 1;
    if (index_kind % 3 == 2) current = in.raw<std::int32_t>();
    const int key = key_of(in.byte(), in);

    std::vector<gfx::Rect> rects;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t kind = in.byte();
        if (kind < 128) {  // a plausible layout value
            rects.push_back({in.raw<std::int16_t>(), in.raw<std::int16_t>(), in.raw<std::int16_t>(),
                             in.raw<std::int16_t>()});
        } else {
            rects.push_back({in.raw<std::int32_t>(), in.raw<std::int32_t>(), in.raw<std::int32_t>(),
                             in.raw<std::int32_t>()});
        }
    }

    const int next = ui::move_rect_focus(rects, current, key);
    if (rects.empty()) {
        FUZZ_CHECK(next == 0);
        return 0;
    }
    FUZZ_CHECK(next >= 0 && static_cast<std::size_t>(next) < rects.size());

    const bool arrow = key == gfx::keys::LEFT || key == gfx::keys::RIGHT || key == gfx::keys::UP ||
                       key == gfx::keys::DOWN;
    int from = current.value_or(0);
    if (from < 0 || static_cast<std::size_t>(from) >= rects.size()) from = 0;
    if (arrow && next != from) {
        const gfx::Rect& a = rects[static_cast<std::size_t>(from)];
        const gfx::Rect& b = rects[static_cast<std::size_t>(next)];
        const std::int64_t dx = centre(b.x, b.width) - centre(a.x, a.width);
        const std::int64_t dy = centre(b.y, b.height) - centre(a.y, a.height);
        const bool that_way = (key == gfx::keys::LEFT && dx < 0) || (key == gfx::keys::RIGHT && dx > 0) ||
                              (key == gfx::keys::UP && dy < 0) || (key == gfx::keys::DOWN && dy > 0);
        bool any_that_way = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (static_cast<int>(i) == from) continue;
            const std::int64_t ix = centre(rects[i].x, rects[i].width) - centre(a.x, a.width);
            const std::int64_t iy = centre(rects[i].y, rects[i].height) - centre(a.y, a.height);
            any_that_way = any_that_way || (key == gfx::keys::LEFT && ix < 0) ||
                           (key == gfx::keys::RIGHT && ix > 0) || (key == gfx::keys::UP && iy < 0) ||
                           (key == gfx::keys::DOWN && iy > 0);
        }
        FUZZ_CHECK(that_way || !any_that_way);
    }

    // The ring around the chosen rect, with any padding and widths, on a small surface.
    static gfx::Surface surface = gfx::Surface::opaque(64, 48);
    const gfx::Rect& chosen = rects[static_cast<std::size_t>(next)];
    const bool plausible = in.byte() < 128;
    const int padding = plausible ? in.raw<std::int8_t>() : in.raw<std::int32_t>();
    const int width = plausible ? in.raw<std::int8_t>() : in.raw<std::int32_t>();
    // The primitive works out every row of a corner, so a radius is kept to
    // what a caller could mean; the rect, padding and width may be anything.
    const int radius = in.raw<std::int8_t>();
    ui::draw_rect_focus(surface, chosen, gfx::Color{200, 100, 50, 255}, padding, width, radius);
    return 0;
}
