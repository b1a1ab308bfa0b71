/*
 * Eases a face from rest to its expression and keeps the last drawing, replacing it when the key
 * made of face, strength and pixel size changes.
 */
#include "engine/question_face.h"

#include <algorithm>
#include <cmath>

#include "faces/face_drawer.h"

namespace engine {

double face_onset_share(int frame) {
    if (frame >= FACE_ONSET_FRAMES) return 1.0;
    const double t = std::max(0, frame) / static_cast<double>(FACE_ONSET_FRAMES);
    // Frame 24 of 48 gives t = 0.5, so 1 - 0.125 = 0.875 of the expression.
    return 1.0 - std::pow(1.0 - t, 3);
}

const gfx::Surface* QuestionFace::get(const TrialFace& face, double shown, int size) {
    const double strength = std::clamp(face.strength, 0.0, 1.0) * std::clamp(shown, 0.0, 1.0);
    // Steps of a thousandth are finer than a pixel moves.
    const int pixels = gfx::to_pixels(size, scale_);
    const std::string key = face.person + '/' + face.mood + '/' + std::to_string(face.picture) + '/' +
                            std::to_string(std::lround(strength * 1000)) + '/' + std::to_string(pixels);
    if (key != key_) {
        // Stored before drawing, so a face that fails is not tried again until the key changes.
        key_ = key;
        surface_ = faces::draw_face(face.person, face.mood, face.picture, strength, pixels);
        surface_.set_scale(scale_);
        drawings_ += 1;
    }
    return surface_.valid() ? &surface_ : nullptr;
}

}  // namespace engine
