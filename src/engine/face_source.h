#pragma once

#include "engine/choice_contract.h"
#include "engine/image_cache.h"
#include "engine/question_face.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

// Where a question's face comes from: drawn by faces/ for a trial that
// carries one, else a picture file from the game's pictures (image_cache.h).
// Whatever asks whether a face can be shown asks here, so that another
// source of faces changes this file alone.
namespace engine {

// The side of the square that a question's face fits in, on its board.
int face_size(const gfx::Rect& board);

// True when the trial's question is a face (drawn or a picture), not a text.
bool has_face(const ChoiceTrial& trial);

// The trial's face at `shown` of its expression (0 to 1), size x size;
// nullptr when it cannot be drawn or loaded. A drawn face is kept in `drawn`,
// a picture in `pictures`.
const gfx::Surface* question_picture(const ChoiceTrial& trial, QuestionFace& drawn, ImageCache& pictures, double shown,
                                     int size);

// True when the drawer gives this face both at rest and at its strength:
// the start's check that a question is never without its face.
bool face_draws(const TrialFace& face, int size);

}  // namespace engine
