#pragma once

#include <string_view>

#include "faces/face_tables.h"
#include "gfx/surface.h"

namespace faces {

// A picture's action units and gaze at a strength from 0 (the person's face
// at rest) to 1 (the picture as tabled): each unit moves that share of its way
// from rest, the gaze that share of its way from straight ahead. The head's
// turn is the picture's pose and stays.
FacePicture at_strength(std::string_view person, const FacePicture& picture, double strength);

// One face drawn size x size with per-pixel alpha (transparent around it).
gfx::Surface draw_face(std::string_view person, const FacePicture& picture, int size);

// Calm is the face at rest, which no strength changes.
inline constexpr std::string_view REST_MOOD = "calm";
inline bool changes_with_strength(std::string_view mood) { return mood != REST_MOOD; }

// A tabled picture of a person and mood at a strength (0 to 1); calm is the
// face at rest and looks the same at every strength. An invalid Surface for
// an unknown person, mood or picture.
gfx::Surface draw_face(std::string_view person, std::string_view mood, int picture, double strength, int size);

// The application's icon, size x size (assets/app_icon holds it as drawn).
gfx::Surface draw_app_icon(int size);

}  // namespace faces
