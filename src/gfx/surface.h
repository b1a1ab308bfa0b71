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
    std::pair<int, int> get_size() const { return {width(), height()}; }
    int get_height() const { return height(); }
    bool has_alpha() const;

    // This Surface's rectangle placed so that its anchor lands on p.
    Rect get_rect(Anchor anchor, Point p) const { return Rect::anchored(anchor, p, width(), height()); }

    // Sets every pixel (or every pixel of rect, clipped), no blending.
    void fill(Color color);
    void fill_rect(const Rect& rect, Color color);

    // Blends src over this Surface with src's per-pixel alpha, src's top-left
    // corner at dst; whatever falls outside is dropped.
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
};

// Rounded rectangle: filled when line_width <= 0, otherwise the band of the
// filled shape that lies within line_width pixels of its edge. Hard edges.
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
