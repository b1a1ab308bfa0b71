#include "game/face_check.h"

#include "content/constants.h"
#include "engine/face_source.h"
#include "game/levels.h"

namespace game {

std::vector<std::string> face_picture_names() {
    std::vector<std::string> names;
    for (const std::string_view person : content::PEOPLE) {
        for (const content::Mood& mood : content::MOODS) {
            for (int picture = 0; picture < FACE_PICTURES_PER_MOOD; ++picture) {
                names.push_back(face_picture_name(person, mood.key, picture));
            }
        }
    }
    return names;
}

void require_face_pictures() {
    if (!engine::any_face_loads(face_picture_names())) throw MissingFacePictures();
}

}  // namespace game
