/*
 * A colour of four 8-bit channels, opaque unless an alpha is given.
 */
#pragma once

#include <cstdint>

namespace gfx {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The casts keep only the low eight bits: 256 becomes 0, not 255.
constexpr Color rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

}  // namespace gfx
