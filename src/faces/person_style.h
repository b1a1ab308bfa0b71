#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "gfx/color.h"
#include "gfx/path.h"

namespace faces {

enum class Hair { Long, Short, Curls, Receding };

// How a person looks and how far their face moves. Shapes are in face units:
// x to the picture's right, y down from the point between the eyes; the head
// runs from about y = -205 (crown) to y = 192 (chin).
struct PersonStyle {
    gfx::Color skin, shade, outline, line, lips, lip_edge;
    gfx::Color hair, hair_edge, hair_light, brow, iris, shirt, shirt_edge;
    std::vector<gfx::PointF> head;  // right half, crown to chin (mirrored for the left)
    std::array<double, 4> brow_y;
    std::array<double, 4> brow_w;
    double brow_gain;  // how far the brows travel
    double lid_w;
    bool lashes;
    double lip_upper, lip_lower, mouth_dx;
    double age;  // 0 to 1: how deep the lines are, and which show at rest
    Hair hair_style;
};

// The style of one of PEOPLE; the woman's for an unknown name.
const PersonStyle& person_style(std::string_view person);

// Colours shared by every face.
inline constexpr gfx::Color INK = gfx::rgb(0x33, 0x26, 0x2a);
inline constexpr gfx::Color EYE_WHITE = gfx::rgb(0xf7, 0xf2, 0xec);
inline constexpr gfx::Color EYE_SHADE = gfx::rgb(0xe3, 0xd3, 0xcb);
inline constexpr gfx::Color MOUTH_INSIDE = gfx::rgb(0x5c, 0x2a, 0x31);
inline constexpr gfx::Color TEETH = gfx::rgb(0xf6, 0xf2, 0xea);
inline constexpr gfx::Color TEETH_EDGE = gfx::rgb(0xcd, 0xbf, 0xb3);
inline constexpr gfx::Color TONGUE = gfx::rgb(0xb9, 0x60, 0x6a);
inline constexpr gfx::Color PUPIL = gfx::rgb(0x1f, 0x17, 0x19);
inline constexpr gfx::Color NOSTRIL = gfx::rgb(0x6e, 0x40, 0x38);

}  // namespace faces
