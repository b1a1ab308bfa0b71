#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "os/file_path.h"
#include "gfx/surface.h"

namespace gfx {

namespace {

constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint64_t kMaxPixels = 16ull * 1024 * 1024;
// Even 16-bit RGBA stored uncompressed at the pixel limit stays below this.
constexpr std::streamoff kMaxFileBytes = 256ll * 1024 * 1024;

std::uint32_t big_endian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The size a PNG claims in its header, checked before libpng allocates for
// it: a tiny file can declare a picture of gigabytes.
bool acceptable_png_header(const std::vector<unsigned char>& data) {
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // signature, IHDR length, "IHDR", width, height
    if (data.size() < 24) return false;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (data[i] != signature[i]) return false;
    }
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
    const std::uint32_t w = big_endian32(&data[16]);
    const std::uint32_t h = big_endian32(&data[20]);
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && std::uint64_t{w} * h <= kMaxPixels;
}

}  // namespace

std::optional<Surface> load_png(const std::string& path) {
    // Read once and decode those same bytes, so the checked header is the decoded one.
    std::ifstream file(os::utf8_path(path), std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    const std::streamoff length = file.tellg();
    if (length < 0 || length > kMaxFileBytes) return std::nullopt;
    std::vector<unsigned char> data(static_cast<std::size_t>(length));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(data.data()), length)) return std::nullopt;
    if (!acceptable_png_header(data)) return std::nullopt;

    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (rw == nullptr) return std::nullopt;
    SDL_Surface* decoded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (decoded == nullptr) return std::nullopt;
    Surface owner(decoded);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return std::nullopt;
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
    return Surface(argb);
}

std::optional<Surface> convert_for_display(const Surface& picture) {
    if (!picture.valid()) return std::nullopt;
    // ARGB8888 blends straight onto the XRGB8888 screen with no per-frame conversion.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(picture.sdl(), SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) return std::nullopt;
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    return Surface(copy);
}

bool save_png(const Surface& surface, const std::string& path) {
    if (!surface.valid()) return false;
    return IMG_SavePNG(surface.sdl(), path.c_str()) == 0;
}

}  // namespace gfx
