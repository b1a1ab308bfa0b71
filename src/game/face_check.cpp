/*
 * Lists each training person with each mood and picture, then draws them one by one until one
 * fails.
 */
#include "game/face_check.h"

#include "engine/face_source.h"
#include "game/levels.h"
#include "gamedata/constants.h"

namespace game {

std::vector<engine::TrialFace> training_faces() {
    std::vector<engine::TrialFace> faces;
    for (const std::string_view person : gamedata::PEOPLE) {
        for (const gamedata::Mood& mood : gamedata::MOODS) {
            // Ends before CHECKUP_PICTURE, which equals this count, so the check-up's picture is
            // not among the faces tested.
            for (int picture = 0; picture < FACE_PICTURES_PER_MOOD; ++picture) {
                faces.push_back({std::string(person), std::string(mood.key), picture, FULL_STRENGTH});
            }
        }
    }
    return faces;
}

// An empty list passes. The strength is not part of the name in the error.
void require_faces(const std::vector<engine::TrialFace>& faces) {
    // Small: the drawer fails by what it is asked for, never by the size.
    constexpr int CHECK_SIZE = 16;
    for (const engine::TrialFace& face : faces) {
        if (!engine::face_draws(face, CHECK_SIZE)) throw FacesNotDrawn(face_picture_name(face.person, face.mood, face.picture));
    }
}

}  // namespace game
