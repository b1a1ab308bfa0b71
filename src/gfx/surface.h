#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "gfx/color.h"
#include "gfx/rect.h"

struct SDL_Surface;

namespace gfx {

// A 32-bit pixel image that owns its SDL surface. Pictures, text images and
// washes carry per-pixel alpha; the screen is opaque.
//
// Its scale is how many pixels it holds per unit of the layout: 1 but on a
// scaled display (150 % is 1.5), where the screen, its text and its faces are
// drawn in the display's own pixels while sizes and places stay in layout
// units. width(), height(), fill_rect and blit speak layout units; sdl(),
// get_at and pixel_size() speak pixels.
class Surface {
public:
    Surface() = default;
    explicit Surface(SDL_Surface* owned);  // takes ownership; nullptr gives an invalid Surface

    // All pixels transparent (ARGB8888).
    static Surface with_alpha(int width, int height);
    // Opaque 32-bit image, the layout the screen uses (XRGB8888), filled black.
    static Surface opaque(int width, int height);

    bool valid() const { return surface_ != nullptr; }
    int width() const;
    int height() const;
    // In pixels, whatever the scale.
    std::pair<int, int> pixel_size() const;
    double scale() const { return scale_; }
    // Only tags the pixels: nothing is redrawn. Values below 1/8 count as 1.
    void set_scale(double scale);
    std::pair<int, int> get_size() const { return {width(), height()}; }
    int get_height() const { return height(); }
    bool has_alpha() const;

    // This Surface's rectangle placed so that its anchor lands on p.
    Rect get_rect(Anchor anchor, Point p) const { return Rect::anchored(anchor, p, width(), height()); }

    // Sets every pixel (or every pixel of rect, clipped), no blending.
    void fill(Color color);
    void fill_rect(const Rect& rect, Color color);

    // Blends src over this Surface with src's per-pixel alpha, src's top-left
    // corner at dst; whatever falls outside is dropped. A src of another scale
    // is resampled to this one's first (sharp only when the scales agree).
    void blit(const Surface& src, Point dst);
    void blit(const Surface& src, const Rect& dst) { blit(src, Point{dst.x, dst.y}); }

    // Pixel read-back, for tests and tools. Out-of-range reads give a zero colour.
    Color get_at(int x, int y) const;

    SDL_Surface* sdl() const { return surface_.get(); }

private:
    struct Free {
        void operator()(SDL_Surface* s) const;
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
    double scale_ = 1.0;
};

// A scale as given, or 1 for one that is not a number or is below 1/8.
double checked_scale(double scale);
// A rectangle in layout units to the pixels of a surface of that scale: its
// edges rounded, so that rectangles that touch still touch.
Rect to_pixels(const Rect& rect, double scale);
// A length in layout units (a line's width, a radius) in pixels; a positive
// one stays at least one pixel.
int to_pixels(int length, double scale);
// Pixels to layout units, rounded; exact at a scale of 1.
int to_units(int pixels, double scale);

// Rounded rectangle: filled when line_width <= 0, otherwise the band of the
// filled shape that lies within line_width of its edge. Hard edges. In the
// target's layout units: on a scaled target the band and the corners grow with it.
void draw_rounded_rect(Surface& target, Color color, const Rect& rect, int line_width, int radius);

// Translucent white over the whole target: new = 255*a/255 + old*(255-a)/255.
void draw_wash(Surface& target, int alpha);

// Exactly width x height; area average when shrinking, bilinear when enlarging.
Surface smooth_scale(const Surface& src, int width, int height);

// A PNG with its alpha channel, or nothing when missing, undecodable or absurdly large.
std::optional<Surface> load_png(const std::string& path);

// A copy in the screen's layout with per-pixel alpha kept.
std::optional<Surface> convert_for_display(const Surface& picture);

// Writes a PNG (screenshots and tools). False on failure.
bool save_png(const Surface& surface, const std::string& path);

}  // namespace gfx
