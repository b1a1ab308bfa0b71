/*
 * Opens TrueType faces with SDL_ttf and draws and measures single lines of text, keeping recent
 * results per face. render() and size() look in the face's two caches first and ask the library
 * only on a miss; a new image is brought to one pixel format and its clip rectangle cut to the
 * visible pixels before it is stored. A generation counter ties each face to the run of the
 * library that opened it, so a Font that outlives stop_fonts() yields empty results and is not
 * closed again. Sizes are cached in pixels and converted to layout units on the way out.
 */
#include "gfx/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "gfx/font_names.h"

namespace gfx {

// The extern matters: a const at namespace scope is otherwise private to its own source file.
extern const unsigned char default_face_data[];
extern const std::size_t default_face_data_size;

namespace {

// Bumped when the library ends: a face opened before TTF_Quit must not be
// closed after it.
unsigned ttf_generation = 0;

// TTF_Init() counts its calls, so it is made only when the library is not running.
bool ensure_ttf() { return TTF_WasInit() != 0 || TTF_Init() == 0; }

// The game redraws the same few labels every frame; this many covers a
// screen's worth with room to spare.
constexpr std::size_t kCacheEntries = 64;

// One number per colour for the cache key, red in the top byte: red 255 with alpha 128 gives
// 0xFF000080.
std::uint32_t pack(Color c) {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}


// Least-recently-used slots, searched linearly: 64 hash compares are cheaper
// than a map's allocations, and a hit allocates nothing.
template <typename Value>
class Lru {
public:
    // used holds the cache's clock at the last hit or insertion; the smallest marks the slot to
    // give up.
    struct Entry {
        std::size_t hash = 0;
        std::uint32_t colour = 0;
        std::string text;
        Value value{};
        std::uint64_t used = 0;
    };

    // A hit also renews the slot's age. The text is compared too, since different texts can share
    // a hash, but only after the cheaper checks agree.
    Value* find(std::size_t hash, std::uint32_t colour, std::string_view text) {
        for (Entry& e : entries_) {
            if (e.hash == hash && e.colour == colour && e.text == text) {
                e.used = ++clock_;
                return &e.value;
            }
        }
        return nullptr;
    }

    // The slot for a new key; `evicted` receives the value it held, if any.
    Entry& insert(std::size_t hash, std::uint32_t colour, std::string_view text, Value& evicted, bool& had) {
        had = false;
        Entry* slot = nullptr;
        if (entries_.size() < kCacheEntries) {
            // Reserved once for the full count, so the slots do not move while the cache fills.
            if (entries_.capacity() < kCacheEntries) entries_.reserve(kCacheEntries);
            slot = &entries_.emplace_back();
        } else {
            // With the cache full, the slot unused for longest goes: of ages 5, 3 and 9, the one
            // with 3.
            slot = &entries_.front();
            for (Entry& e : entries_) {
                if (e.used < slot->used) slot = &e;
            }
            // Handed back because this class does not know how to release a Value. The slot still
            // holds the old one on return, so the caller has to overwrite it.
            evicted = slot->value;
            had = true;
        }
        slot->hash = hash;
        slot->colour = colour;
        slot->text.assign(text);
        slot->used = ++clock_;
        return *slot;
    }

    std::vector<Entry>& entries() { return entries_; }

private:
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
};

}  // namespace

// Owns the open face and one reference to each cached image. Copying is forbidden because a second
// owner would release both twice.
struct Font::Impl {
    TTF_Font* font = nullptr;
    unsigned generation = 0;
    Lru<SDL_Surface*> images;
    Lru<std::pair<int, int>> sizes;

    explicit Impl(TTF_Font* f) : font(f), generation(ttf_generation) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // Freeing an image drops just the cache's reference, so Surfaces still in use keep their
    // pixels. The face is closed only in the library run that opened it.
    ~Impl() {
        for (auto& e : images.entries()) SDL_FreeSurface(e.value);
        if (font != nullptr && TTF_WasInit() != 0 && generation == ttf_generation) TTF_CloseFont(font);
    }

    // After TTF_Quit the face is gone with the library that held it.
    bool alive() const { return ensure_ttf() && generation == ttf_generation; }

    // Zero wide but as high as the face, so a blank line keeps its height.
    SDL_Surface* empty_image() const {
        // TTF refuses zero-width text; SDL allows a zero-width surface.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 0, TTF_FontHeight(font), 32, SDL_PIXELFORMAT_ARGB8888);
        if (s != nullptr) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        return s;
    }

    SDL_Surface* rasterise(std::string_view text, Color color) const {
        if (text.empty()) return empty_image();
        // A string_view need not end in a zero byte, which the library's C string requires.
        const std::string z(text);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, z.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
        if (s == nullptr) return empty_image();
        // clip_to_ink() reads the alpha from the top byte of 32-bit pixels, so any other format is
        // converted first.
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = argb;
            if (s == nullptr) return empty_image();
        }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        clip_to_ink(s);
        return s;
    }

    // The image's clip rectangle becomes the box around its pixels that are
    // not fully transparent, found once here: Surface::blit takes only that
    // box, so the empty margins of every line of text cost nothing per frame.
    static void clip_to_ink(SDL_Surface* s) {
        // Pixels that need locking cannot be read directly; such an image keeps its full clip
        // rectangle.
        if (SDL_MUSTLOCK(s) || s->w <= 0 || s->h <= 0) return;
        // Starts inverted, so the first row with ink sets all four sides.
        int left = s->w, right = -1, top = s->h, bottom = -1;
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            int first = 0;
            while (first < s->w && (row[first] >> 24) == 0) ++first;
            // Skipping blank rows also guarantees that the backward search below meets a visible
            // pixel and stops.
            if (first == s->w) continue;
            int last = s->w - 1;
            while ((row[last] >> 24) == 0) --last;
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
        // The last column and row count as inside: ink in columns 2 to 9 and rows 3 to 12 gives a
        // box 8 by 10. An image without ink gets an empty box.
        const SDL_Rect ink = right < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
        SDL_SetClipRect(s, &ink);
    }

    // The returned image belongs to the cache; a caller that keeps it must take its own reference,
    // as render() does.
    SDL_Surface* image(std::string_view text, Color color) {
        const std::size_t hash = std::hash<std::string_view>{}(text);
        const std::uint32_t colour = pack(color);
        if (SDL_Surface** hit = images.find(hash, colour, text)) return *hit;
        SDL_Surface* fresh = rasterise(text, color);
        // Checked before the insertion, so a failure neither pushes out a good image nor is
        // remembered, and the next call tries again.
        if (fresh == nullptr) return nullptr;
        SDL_Surface* evicted = nullptr;
        bool had = false;
        images.insert(hash, colour, text, evicted, had).value = fresh;
        // Surfaces already handed out hold their own reference.
        if (had) SDL_FreeSurface(evicted);
        return fresh;
    }

    std::pair<int, int> measure(std::string_view text) {
        const std::size_t hash = std::hash<std::string_view>{}(text);
        // Colour does not change the size, so the key always uses 0 for it.
        if (auto* hit = sizes.find(hash, 0, text)) return *hit;
        int w = 0;
        int h = TTF_FontHeight(font);
        if (!text.empty()) {
            const std::string z(text);
            // A text that cannot be measured counts as zero wide and as high as the face, and that
            // answer is cached like any other.
            if (TTF_SizeUTF8(font, z.c_str(), &w, &h) != 0) {
                w = 0;
                h = TTF_FontHeight(font);
            }
        }
        std::pair<int, int> evicted;
        bool had = false;
        sizes.insert(hash, 0, text, evicted, had).value = {w, h};
        return {w, h};
    }
};

namespace detail {

// Starts the library only if it is not running yet.
void start_fonts() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
}

void stop_fonts() {
    if (TTF_WasInit() == 0) return;
    // TTF counts its starts; all of them end here.
    while (TTF_WasInit() > 0) TTF_Quit();
    // Makes every face opened so far count as dead, even if the library is started again later.
    ++ttf_generation;
}

}  // namespace detail

Font::Font(std::unique_ptr<Impl> impl, int point_size, std::string source)
    : impl_(std::move(impl)), point_size_(point_size), source_(std::move(source)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Impl to destroy it.
// A moved-from Font has no Impl, which is why the methods below test for it.
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

std::optional<Font> Font::open_file(const std::string& path, int size) {
    if (!ensure_ttf()) return std::nullopt;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (f == nullptr) return std::nullopt;
    return Font(std::make_unique<Impl>(f), size, path);
}

// The last resort for other faces, so failure throws instead of returning nothing.
Font Font::open_default(int size) {
    if (!ensure_ttf()) throw std::runtime_error(TTF_GetError());
    SDL_RWops* rw = SDL_RWFromConstMem(default_face_data, static_cast<int>(default_face_data_size));
    // The 1 gives rw to the library, which closes it along with the face.
    TTF_Font* f = rw != nullptr ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (f == nullptr) throw std::runtime_error(TTF_GetError());
    return Font(std::make_unique<Impl>(f), size, "default");
}

// Falls back to the built-in face both when no file is found for the family and when the file
// found does not open.
Font Font::open_system(const std::string& family, int size) {
    if (const auto path = find_system_font_file(folded_font_name(family))) {
        if (auto font = open_file(*path, size)) {
            // Takes over the opened face to build a Font whose source names it as a system font.
            return Font(std::move(font->impl_), size, "system:" + *path);
        }
    }
    return open_default(size);
}

void Font::set_scale(double scale) { scale_ = checked_scale(scale); }

// Gives an empty Surface when the Font was moved from, the library run has ended or no image could
// be made.
Surface Font::render(std::string_view text, Color color) const {
    if (!impl_ || !impl_->alive()) return Surface();
    SDL_Surface* s = impl_->image(text, color);
    if (s == nullptr) return Surface();
    // Shared with the cache: the Surface's SDL_FreeSurface only drops this reference.
    ++s->refcount;
    Surface image(s);
    // Set on each call, not part of the cache key, so a new scale needs no fresh drawing.
    image.set_scale(scale_);
    return image;
}

// Both measures are 0 for a face that is gone; otherwise the cached pixels are converted with the
// current scale.
std::pair<int, int> Font::size(std::string_view text) const {
    if (!impl_ || !impl_->alive()) return {0, 0};
    const auto [w, h] = impl_->measure(text);
    return {to_units(w, scale_), to_units(h, scale_)};
}

int Font::height() const { return impl_ && impl_->alive() ? to_units(TTF_FontHeight(impl_->font), scale_) : 0; }

int Font::line_skip() const { return impl_ && impl_->alive() ? to_units(TTF_FontLineSkip(impl_->font), scale_) : 0; }

}  // namespace gfx
