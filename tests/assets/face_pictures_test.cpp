// Checks the face pictures under ONDARI_ASSETS_DIR/icons, every one the
// question source can ask for: they must load as RGBA PNGs, be square and
// large enough, differ from each other, still show an opaque face in the
// middle with clear corners once shrunk to the 256 px the game draws them at,
// and together stay small enough for the browser's package.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image_cache.h"
#include "game/levels.h"

#ifndef ONDARI_ASSETS_DIR
#error "ONDARI_ASSETS_DIR must be defined as the folder that holds icons/"
#endif

namespace {

constexpr int kMinSide = 512;
constexpr int kShownSide = 256;
// All face pictures together, on disk and in the browser's package of them.
constexpr std::uintmax_t kBudgetBytes = 1'200'000;

// File stems of the pictures a question can show: all of them, or only the
// first of each person and mood.
std::vector<std::string> face_names(int pictures_per_mood = game::FACE_PICTURES_PER_MOOD) {
    std::vector<std::string> names;
    for (std::string_view person : content::PEOPLE)
        for (const content::Mood& mood : content::MOODS)
            for (int picture = 0; picture < pictures_per_mood; ++picture) {
                const std::string file = game::face_picture_name(person, mood.key, picture);
                names.push_back(file.substr(0, file.size() - 4));
            }
    return names;
}

std::vector<std::string> all_face_names() { return face_names(); }

std::filesystem::path face_path(const std::string& name) {
    return std::filesystem::path(ONDARI_ASSETS_DIR) / "icons" / (name + ".png");
}

struct Picture {
    int w = 0;
    int h = 0;
    bool is_png = false;
    bool had_alpha = false;
    std::vector<std::uint8_t> rgba;  // w * h * 4, row after row

    std::uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

// Loads with SDL_image and copies the pixels out as tightly packed RGBA.
// Returns false with a reason when the file cannot be used at all.
bool load_picture(const std::filesystem::path& path, Picture& out, std::string& why) {
    if (!std::filesystem::exists(path)) {
        why = "missing: " + path.string();
        return false;
    }
    if (SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb")) {
        out.is_png = IMG_isPNG(rw) != 0;
        SDL_RWclose(rw);
    }
    SDL_Surface* raw = IMG_Load(path.string().c_str());
    if (raw == nullptr) {
        why = "IMG_Load failed for " + path.string() + ": " + IMG_GetError();
        return false;
    }
    out.had_alpha = SDL_ISPIXELFORMAT_ALPHA(raw->format->format) || raw->format->Amask != 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (rgba == nullptr) {
        why = std::string("convert to RGBA failed: ") + SDL_GetError();
        return false;
    }
    out.w = rgba->w;
    out.h = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.w) * out.h * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.h; ++y)
        std::copy_n(src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(out.w) * 4,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * out.w * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Alpha of the picture shrunk to side x side by area averaging: every target
// pixel is the coverage-weighted mean of the source pixels under it, also for
// sizes that are not a whole multiple of the target.
std::vector<double> shrink_alpha(const Picture& p, int side) {
    std::vector<double> out(static_cast<size_t>(side) * side, 0.0);
    const double sx = static_cast<double>(p.w) / side;
    const double sy = static_cast<double>(p.h) / side;
    for (int ty = 0; ty < side; ++ty) {
        const double y0 = ty * sy, y1 = (ty + 1) * sy;
        for (int tx = 0; tx < side; ++tx) {
            const double x0 = tx * sx, x1 = (tx + 1) * sx;
            double sum = 0.0, weight = 0.0;
            for (int y = static_cast<int>(y0); y < p.h && y < y1; ++y) {
                const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
                for (int x = static_cast<int>(x0); x < p.w && x < x1; ++x) {
                    const double wx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
                    sum += wx * wy * p.alpha(x, y);
                    weight += wx * wy;
                }
            }
            out[static_cast<size_t>(ty) * side + tx] = weight > 0 ? sum / weight : 0.0;
        }
    }
    return out;
}

struct Box {
    int x, y, w, h;
};

// Smallest and largest alpha inside a box of the shrunk picture.
std::pair<double, double> alpha_range(const std::vector<double>& a, int side, Box b) {
    double lo = 255.0, hi = 0.0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            lo = std::min(lo, a[static_cast<size_t>(y) * side + x]);
            hi = std::max(hi, a[static_cast<size_t>(y) * side + x]);
        }
    return {lo, hi};
}

class FacePicture : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_P(FacePicture, IsSquareRgbaPngOfFullSize) {
    Picture pic;
    std::string why;
    ASSERT_TRUE(load_picture(face_path(GetParam()), pic, why)) << why;
    EXPECT_TRUE(pic.is_png) << "not PNG data";
    EXPECT_TRUE(pic.had_alpha) << "decoded without an alpha channel";
    EXPECT_EQ(pic.w, pic.h) << "not square";
    EXPECT_GE(pic.w, kMinSide);
    EXPECT_GE(pic.h, kMinSide);
}

TEST_P(FacePicture, AtShownSizeFaceFillsMiddleAndCornersAreClear) {
    Picture pic;
    std::string why;
    ASSERT_TRUE(load_picture(face_path(GetParam()), pic, why)) << why;
    const std::vector<double> a = shrink_alpha(pic, kShownSide);

    // the middle half of the picture is all face (skin, hair, features)
    const auto [centre_lo, centre_hi] = alpha_range(a, kShownSide, {64, 64, 128, 128});
    EXPECT_GE(centre_lo, 250.0) << "see-through pixel in the middle of the face";

    constexpr int c = 20;
    const struct {
        const char* where;
        Box box;
    } corners[] = {
        {"top left", {0, 0, c, c}},
        {"top right", {kShownSide - c, 0, c, c}},
        {"bottom left", {0, kShownSide - c, c, c}},
        {"bottom right", {kShownSide - c, kShownSide - c, c, c}},
    };
    for (const auto& corner : corners) {
        const auto [lo, hi] = alpha_range(a, kShownSide, corner.box);
        EXPECT_LT(hi, 1.0) << corner.where << " corner is not transparent";
    }
}

INSTANTIATE_TEST_SUITE_P(AllPictures, FacePicture, ::testing::ValuesIn(all_face_names()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) { return param_info.param; });

// The game's own loader and shrink, once per person and mood: every picture
// has the same format and size, which the checks above see in each file.
class FirstFacePicture : public FacePicture {};

TEST_P(FirstFacePicture, TheGameLoadsItAtItsShownSizeWithAFaceInTheMiddle) {
    const gfx::Surface* face = engine::load_icon(GetParam() + ".png", kShownSide,
                                                 std::filesystem::path(ONDARI_ASSETS_DIR) / "icons");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->width(), kShownSide);
    EXPECT_EQ(face->height(), kShownSide);
    for (int y = 96; y < 160; y += 8)
        for (int x = 96; x < 160; x += 8) EXPECT_EQ(face->get_at(x, y).a, 255) << x << "," << y;
    EXPECT_EQ(face->get_at(2, 2).a, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPersonAndMood, FirstFacePicture, ::testing::ValuesIn(face_names(1)),
                         [](const ::testing::TestParamInfo<std::string>& param_info) { return param_info.param; });

// Two pictures of one person share most of the drawing, so a copied file or
// an expression that failed to change would slip past a plain existence check.
// (Pictures of two people differ in hair, skin and clothes anyway.)
TEST(FacePictures, EveryPairOfAPersonDiffersInContent) {
    IMG_Init(IMG_INIT_PNG);
    const std::vector<std::string> names = all_face_names();
    std::vector<Picture> pics(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        std::string why;
        ASSERT_TRUE(load_picture(face_path(names[i]), pics[i], why)) << why;
    }
    const auto person = [](const std::string& name) { return name.substr(0, name.find('_')); };
    for (size_t i = 0; i < pics.size(); ++i)
        for (size_t j = i + 1; j < pics.size(); ++j) {
            if (person(names[i]) != person(names[j])) continue;
            const Picture& a = pics[i];
            const Picture& b = pics[j];
            if (a.w != b.w || a.h != b.h) continue;  // different sizes are different pictures
            // at least 1% of the pixels must change between any two faces
            const size_t wanted = a.rgba.size() / 4 / 100;
            const size_t row = static_cast<size_t>(a.w) * 4;
            size_t differing = 0;
            for (size_t start = 0; start < a.rgba.size() && differing < wanted; start += row) {
                if (std::memcmp(&a.rgba[start], &b.rgba[start], row) == 0) continue;  // the hair, the shoulders
                for (size_t k = start; k < start + row; k += 4)
                    if (std::memcmp(&a.rgba[k], &b.rgba[k], 4) != 0) ++differing;
            }
            EXPECT_GE(differing, wanted) << names[i] << " and " << names[j] << " are (nearly) the same picture";
        }
    IMG_Quit();
}

TEST(FacePictures, TogetherStayWithinTheirBudget) {
    std::uintmax_t total = 0;
    for (const std::string& name : all_face_names()) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(face_path(name), error);
        ASSERT_FALSE(error) << name << ": " << error.message();
        total += size;
    }
    EXPECT_LE(total, kBudgetBytes) << all_face_names().size() << " pictures";
}

// The shrink must behave like the game's area averaging, or the checks above
// would look at the wrong pixels.
TEST(AreaShrink, AveragesCoveredSourcePixels) {
    Picture p;
    p.w = p.h = 3;
    p.rgba.assign(3 * 3 * 4, 0);
    p.rgba[3] = 255;  // only the top-left pixel is opaque
    const std::vector<double> half = shrink_alpha(p, 2);
    // target (0,0) covers 1.5 x 1.5 source pixels: one whole opaque pixel
    EXPECT_NEAR(half[0], 255.0 / 2.25, 1e-9);
    EXPECT_DOUBLE_EQ(half[1], 0.0);
    EXPECT_DOUBLE_EQ(half[2], 0.0);
    EXPECT_DOUBLE_EQ(half[3], 0.0);

    p.w = p.h = 4;
    p.rgba.assign(4 * 4 * 4, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) p.rgba[(y * 4 + x) * 4 + 3] = static_cast<std::uint8_t>(x < 2 ? 255 : 51);
    const std::vector<double> even = shrink_alpha(p, 2);
    EXPECT_DOUBLE_EQ(even[0], 255.0);
    EXPECT_DOUBLE_EQ(even[1], 51.0);
    EXPECT_DOUBLE_EQ(even[2], 0.0);
}

}  // namespace
