#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/choice_contract.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

// Where a question's face comes from: today a picture file under
// assets/icons (image_cache.h). Whatever asks whether a face can be shown
// asks here, so that another source of faces changes this file alone.
namespace engine {

// The side of the square that a question's face fits in, on its board.
int face_size(const gfx::Rect& board);

// The face a trial shows: which picture, and the picture itself.
struct ShownFace {
    std::string image;
    const gfx::Surface* picture = nullptr;
};

// The trial's own picture when it loads at that size, else the first of its
// other pictures of the same face that does; nothing when none can be shown.
std::optional<ShownFace> find_face(const ChoiceTrial& trial, int size);

// The picture named, at that size, or nullptr (the drawing's look-up).
const gfx::Surface* face_picture(const std::string& image, int size);

// True when at least one of the pictures named loads: the start's check
// that the faces are there at all.
bool any_face_loads(const std::vector<std::string>& images);

}  // namespace engine
