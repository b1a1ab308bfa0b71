#include "gfx/video.h"

namespace gfx {

// X11 and the browser's canvas give no setting that SDL reads for us (the
// X server's own DPI is the screen's size in millimetres, often made up):
// the window keeps its unscaled size, as the desktop's other programs do
// unless told.
double display_scale() { return 1.0; }

}  // namespace gfx
