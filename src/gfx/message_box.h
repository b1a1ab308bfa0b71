#pragma once

#include <string>

namespace gfx {

// A box with the text and one OK button, standing on its own (no parent
// window), for a failure the player must hear of. It waits until the player
// closes it. Works before SDL starts and after it stopped; false where no
// window system answers (no display), and then nothing was shown.
bool show_message_box(const std::string& title, const std::string& text);

}  // namespace gfx
