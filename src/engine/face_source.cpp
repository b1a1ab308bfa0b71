#include "engine/face_source.h"

#include <algorithm>

#include "engine/image_cache.h"

namespace engine {

int face_size(const gfx::Rect& board) { return std::min(300, board.height - 24); }

const gfx::Surface* face_picture(const std::string& image, int size) { return load_icon(image, size); }

std::optional<ShownFace> find_face(const ChoiceTrial& trial, int size) {
    if (trial.image.empty()) return std::nullopt;
    if (const gfx::Surface* picture = face_picture(trial.image, size)) return ShownFace{trial.image, picture};
    for (const std::string& other : trial.other_images) {
        if (const gfx::Surface* picture = face_picture(other, size)) return ShownFace{other, picture};
    }
    return std::nullopt;
}

bool any_face_loads(const std::vector<std::string>& images) {
    // At the size the play screen shows them, so that the one found is ready.
    constexpr int PLAY_SIZE = 256;
    return std::any_of(images.begin(), images.end(),
                       [](const std::string& image) { return face_picture(image, PLAY_SIZE) != nullptr; });
}

}  // namespace engine
