/*
 * Tests PNG loading and saving and the conversion of pictures for display. A small picture is
 * saved as a PNG and read back as raw bytes, and most of the bad files are made from those bytes
 * by cutting them, mixing in noise or rewriting the size in the header. Each bad file goes through
 * load_png, which must return no value. The display tests check that alpha survives conversion and
 * takes effect in a blit.
 */
#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "gfx/color.h"
#include "gfx/surface.h"
#include "sdl_fixture.h"

namespace {

using gfx::Color;
using gfx::Surface;

// A file that cannot be opened gives an empty vector, which the size check in SetUp() then
// catches.
std::vector<unsigned char> read_all(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The stream is closed on return, so a load that follows sees all the bytes. An empty vector still
// creates an empty file.
void write_all(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table.
std::uint32_t crc32(const unsigned char* data, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// PNG stores integers with the high byte first: 8193 is 0x2001 and becomes 00 00 20 01. The vector
// must already reach at + 4 bytes.
void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// A real PNG whose header claims another size, with the header's checksum
// made to match so only the size can be objected to.
std::vector<unsigned char> with_declared_size(std::vector<unsigned char> png, std::uint32_t w, std::uint32_t h) {
    // After the 8-byte signature and a 4-byte length, "IHDR" starts at 12, the width at 16, the
    // height at 20 and the checksum at 29. The input therefore needs at least 33 bytes, and the
    // checksum has to be computed after both sizes are written.
    put32(png, 16, w);
    put32(png, 20, h);
    put32(png, 29, crc32(&png[12], 17));  // over "IHDR" and its 13 data bytes
    return png;
}

class LoadPngTest : public gfx_test::SdlTest {
protected:
    void SetUp() override {
        dir_ = gfx_test::scratch_dir();
        Surface picture = Surface::with_alpha(6, 4);
        picture.fill(Color{10, 20, 30, 255});
        // The left half is translucent and the right half opaque, so a loader that drops or
        // flattens alpha is noticed.
        picture.fill_rect({0, 0, 3, 4}, Color{200, 100, 50, 77});
        ASSERT_TRUE(gfx::save_png(picture, path("good.png").string()));
        good_ = read_all(path("good.png"));
        ASSERT_GT(good_.size(), 33u);
    }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    std::filesystem::path dir_;
    std::vector<unsigned char> good_;
};

TEST_F(LoadPngTest, RoundTripKeepsAlphaInTheBlendingLayout) {
    const auto loaded = gfx::load_png(path("good.png").string());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->get_size(), (std::pair{6, 4}));
    EXPECT_EQ(loaded->sdl()->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(loaded->get_at(1, 1), (Color{200, 100, 50, 77}));
    EXPECT_EQ(loaded->get_at(5, 3), (Color{10, 20, 30, 255}));
    // Starts as another mode than the expected one, so the check cannot pass if the query leaves
    // it untouched.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(loaded->sdl(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
}

TEST_F(LoadPngTest, RefusesWhatIsNotASanePng) {
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<unsigned char> noise(4096);
    for (auto& b : noise) b = static_cast<unsigned char>(random());
    std::vector<unsigned char> noise_after_signature(good_.begin(), good_.begin() + 8);
    noise_after_signature.insert(noise_after_signature.end(), noise.begin(), noise.end());

    // The 4097 by 4097 header keeps each side under the limit of 8192 but declares 16,785,409
    // pixels, so it covers the total rather than the side.
    const std::pair<const char*, std::vector<unsigned char>> files[] = {
        {"empty.png", {}},
        {"truncated.png", {good_.begin(), good_.begin() + static_cast<std::ptrdiff_t>(good_.size() / 2)}},
        {"header_only.png", {good_.begin(), good_.begin() + 20}},
        {"noise.png", noise},
        {"signature_then_noise.png", noise_after_signature},
        {"huge.png", with_declared_size(good_, 100000, 100000)},
        {"too_wide.png", with_declared_size(good_, 8193, 4)},
        {"too_many_pixels.png", with_declared_size(good_, 4097, 4097)},
        {"zero_width.png", with_declared_size(good_, 0, 4)},
    };
    for (const auto& [name, bytes] : files) {
        write_all(path(name), bytes);
        EXPECT_FALSE(gfx::load_png(path(name).string()).has_value()) << name;
    }
    EXPECT_FALSE(gfx::load_png(path("missing.png").string()).has_value());
    EXPECT_FALSE(gfx::load_png(dir_.string()).has_value());  // a directory
}

TEST_F(LoadPngTest, SizeLimitIsOnTheHeaderNotTheDecoder) {
    // Genuine pictures either side of the side limit: only the header check tells them apart.
    ASSERT_TRUE(gfx::save_png(Surface::with_alpha(8192, 1), path("wide_ok.png").string()));
    // Saving has no such limit, so a valid file one pixel too wide can be produced here.
    ASSERT_TRUE(gfx::save_png(Surface::with_alpha(8193, 1), path("wide_too.png").string()));
    EXPECT_TRUE(gfx::load_png(path("wide_ok.png").string()).has_value());
    EXPECT_FALSE(gfx::load_png(path("wide_too.png").string()).has_value());
}

TEST_F(LoadPngTest, OtherImageFormatsAreRefused) {
    Surface picture = Surface::opaque(4, 4);
    // SDL_SaveBMP returns 0 on success, so the refusal below concerns a well-formed picture of
    // another format.
    ASSERT_EQ(SDL_SaveBMP(picture.sdl(), path("picture.bmp").string().c_str()), 0);
    EXPECT_FALSE(gfx::load_png(path("picture.bmp").string()).has_value());
}

class DisplayFormatTest : public gfx_test::SdlTest {};

TEST_F(DisplayFormatTest, CopyKeepsAlphaAndBlendsOntoTheScreen) {
    Surface picture = Surface::with_alpha(3, 3);
    picture.fill(Color{255, 255, 255, 128});
    const auto shown = gfx::convert_for_display(picture);
    ASSERT_TRUE(shown.has_value());
    EXPECT_NE(shown->sdl(), picture.sdl());
    EXPECT_EQ(shown->get_at(1, 1), (Color{255, 255, 255, 128}));

    Surface screen = Surface::opaque(3, 3);
    screen.blit(*shown, gfx::Point{0, 0});
    // White at alpha 128 over the black screen gives 255 * 128 / 255 = 128; the tolerance allows
    // for rounding in the blend.
    EXPECT_NEAR(screen.get_at(1, 1).r, 128, 2);

    const auto from_opaque = gfx::convert_for_display(Surface::opaque(2, 2));
    ASSERT_TRUE(from_opaque.has_value());
    EXPECT_EQ(from_opaque->get_at(0, 0), (Color{0, 0, 0, 255}));
    EXPECT_FALSE(gfx::convert_for_display(Surface()).has_value());
}

}  // namespace
