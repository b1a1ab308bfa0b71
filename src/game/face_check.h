#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/choice_contract.h"

// The desktop program's check at the start that it can draw the faces of
// its questions: a question is never asked without its face, so a program
// whose drawer lacks one would ask none of them.
namespace game {

// Every face the training's questions can show, at full strength.
std::vector<engine::TrialFace> training_faces();

struct FacesNotDrawn : std::runtime_error {
    explicit FacesNotDrawn(const std::string& face) : std::runtime_error("no face could be drawn for " + face) {}
};

// Throws FacesNotDrawn, naming the first, when one of them cannot be drawn.
void require_faces(const std::vector<engine::TrialFace>& faces = training_faces());

}  // namespace game
