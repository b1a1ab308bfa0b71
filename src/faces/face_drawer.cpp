/*
 * Draws a face as a Surface. The overload taking a mood finds the tabled picture, blends it toward
 * the resting face if that mood varies with strength, and passes it to the other overload, which
 * paints a Face onto a new canvas.
 */
#include "faces/face_drawer.h"

#include <algorithm>

#include "faces/face_model.h"
#include "gfx/canvas.h"

namespace faces {

FacePicture at_strength(std::string_view person, const FacePicture& picture, double strength) {
    const double s = std::clamp(strength, 0.0, 1.0);
    const ActionUnits& rest = resting_units(person);
    FacePicture out = picture;
    for (std::size_t unit = 0; unit < out.au.level.size(); ++unit) {
        // Rest 0.2 and tabled 0.8 at strength 0.5 give 0.5; a unit tabled below rest falls
        // instead.
        out.au.level[unit] = rest.level[unit] + s * (picture.au.level[unit] - rest.level[unit]);
    }
    out.gaze_x = s * picture.gaze_x;
    out.gaze_y = s * picture.gaze_y;
    return out;
}

gfx::Surface draw_face(std::string_view person, const FacePicture& picture, int size) {
    // A size of 0 or less still gets a 1 x 1 canvas.
    gfx::Canvas canvas(std::max(size, 1), std::max(size, 1));
    detail::Painter painter(canvas);
    detail::Face(person_style(person), picture.au, picture.turn, picture.gaze_x, picture.gaze_y, painter).draw();
    return canvas.to_surface();
}

gfx::Surface draw_face(std::string_view person, std::string_view mood, int picture, double strength, int size) {
    const std::span<const FacePicture> pictures = pictures_of(person, mood);
    if (picture < 0 || static_cast<std::size_t>(picture) >= pictures.size()) return {};
    const FacePicture& tabled = pictures[static_cast<std::size_t>(picture)];
    return draw_face(person, changes_with_strength(mood) ? at_strength(person, tabled, strength) : tabled, size);
}

}  // namespace faces
