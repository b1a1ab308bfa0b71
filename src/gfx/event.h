#pragma once

#include <optional>
#include <string>

#include "gfx/rect.h"

namespace gfx {

enum class EventType { Quit, KeyDown, MouseButtonDown, FingerDown, MouseWheel, TextInput, TextEditing, Other };

// One input event, with the fields of its kind. Positions are already in
// screen pixels (mouse) or fractions of the screen picture (finger), mapped
// through the window's letterbox.
struct Event {
    EventType type = EventType::Other;
    int key = 0;                // KeyDown: gfx::keys code
    int button = 0;             // MouseButtonDown: 1 is the left button
    std::optional<Point> pos;   // MouseButtonDown
    std::optional<double> x;    // FingerDown: 0..1 across the screen picture
    std::optional<double> y;
    int wheel_y = 0;            // MouseWheel: positive away from the user
    // TextInput: text typed and finished (UTF-8). TextEditing: the text the
    // system's input method is still composing (a Korean syllable being
    // built), empty when the composing ends.
    std::string text;
};

}  // namespace gfx
