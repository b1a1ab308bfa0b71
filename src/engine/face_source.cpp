/*
 * Chooses a question's face, the one carried by the trial before its picture file, and sets the
 * size it is shown at.
 */
#include "engine/face_source.h"

#include <algorithm>

#include "faces/face_drawer.h"

namespace engine {

// The 24 leaves 12 pixels above and below a centred face: a board 280 high gives 256.
int face_size(const gfx::Rect& board) { return std::min(300, board.height - 24); }

bool has_face(const ChoiceTrial& trial) { return trial.face || !trial.image.empty(); }

const gfx::Surface* question_picture(const ChoiceTrial& trial, QuestionFace& drawn, ImageCache& pictures, double shown,
                                     int size) {
    if (trial.face) return drawn.get(*trial.face, shown, size);
    return trial.image.empty() ? nullptr : pictures.load(trial.image, size);
}

bool face_draws(const TrialFace& face, int size) {
    return faces::draw_face(face.person, face.mood, face.picture, 0.0, size).valid() &&
           faces::draw_face(face.person, face.mood, face.picture, face.strength, size).valid();
}

}  // namespace engine
