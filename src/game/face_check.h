#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The desktop program's check at the start that its face pictures are there:
// a copy of the program without its assets folder would ask questions with
// no face to answer.
namespace game {

// Every face picture of this game, by file name under assets/icons.
std::vector<std::string> face_picture_names();

struct MissingFacePictures : std::runtime_error {
    MissingFacePictures() : std::runtime_error("no face picture could be loaded from assets/icons") {}
};

// Throws MissingFacePictures when not one face picture loads.
void require_face_pictures();

}  // namespace game
