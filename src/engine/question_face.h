#pragma once

#include <string>

#include "engine/choice_contract.h"
#include "gfx/surface.h"

namespace engine {

// How long a new question's face takes to move from rest to its expression,
// in frames (0.8 s at 60 frames a second).
inline constexpr int FACE_ONSET_FRAMES = 48;

// The share of the expression shown after `frame` frames of the onset:
// quick at first, then slowing to a stop (a cubic ease-out), 1 from the end on.
double face_onset_share(int frame);

// The question's face, drawn when what it shows changes and kept while it
// stays: a still face is drawn once, a moving one once a frame.
class QuestionFace {
public:
    // The face at `shown` of its expression (0 to 1), size x size; nullptr
    // when it cannot be drawn.
    const gfx::Surface* get(const TrialFace& face, double shown, int size);
    // Faces drawn for a screen of this scale (gfx::Surface): in its own
    // pixels, so that a scaled display shows them sharp.
    void set_scale(double scale) { scale_ = gfx::checked_scale(scale); }
    // How many times a face was drawn (tests and benchmarks).
    int drawings() const { return drawings_; }

private:
    std::string key_;
    gfx::Surface surface_;
    int drawings_ = 0;
    double scale_ = 1.0;
};

}  // namespace engine
