#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/face_source.h"
#include "engine/image_cache.h"
#include "game/face_check.h"
#include "platform/fonts.h"
#include "engine_fixture.h"
#include "fault_support.h"

namespace fault_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

const fs::path ASSETS = ONDARI_ASSETS_DIR;

// Truncating matters because the tests overwrite files in place. The stream closes on return, so
// the bytes are on file before a loader opens it.
void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t crc32(std::string_view data) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char byte : data) {
        c ^= byte;
        // Subtracting the low bit from zero gives a mask: all ones when the bit is 1, so the
        // polynomial is mixed in, and zero when it is 0, which leaves a plain shift.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// Most significant byte first, as PNG stores its numbers: 100000 is 0x000186a0 and becomes 00 01
// 86 a0.
Bytes be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

Bytes chunk(std::string_view type, std::string_view data) {
    const Bytes body = Bytes(type) + Bytes(data);
    // The length counts the data alone, while the checksum covers the type as well. An IEND chunk
    // thus has length 0 and a checksum over four bytes.
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc32(body));
}

// A PNG that is well formed up to its pixels and claims width x height RGBA.
Bytes png_declaring(std::uint32_t width, std::uint32_t height) {
    // The explicit length 5 keeps the zero bytes, at which a plain C string would end. With the
    // two sizes this makes the 13 bytes IHDR needs.
    const Bytes ihdr = be32(width) + be32(height) + Bytes("\x08\x06\x00\x00\x00", 5);
    // An empty stored zlib block: valid, but far too little data.
    const Bytes idat("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
    return Bytes("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

// The bad picture files, each with how it is made from a real face.
struct BadPicture {
    const char* name;
    Bytes (*make)(const Bytes& face);
};
// The 33 bytes kept by header_only.png are the 8 byte signature and the 25 byte IHDR chunk (4
// length, 4 type, 13 data, 4 checksum). At four bytes a pixel, 100000 x 100000 would take 40 GB.
const BadPicture BAD_PICTURES[] = {
    {"zero_bytes.png", [](const Bytes&) { return Bytes(); }},
    {"truncated.png", [](const Bytes& face) { return face.substr(0, face.size() / 2); }},
    {"header_only.png", [](const Bytes& face) { return face.substr(0, 33); }},
    {"random.png",
     [](const Bytes&) {
         // The fixed seed gives the same noise on each run, so a failure can be repeated.
         std::mt19937 random(99);
         Bytes noise(5000, '\0');
         for (char& b : noise) b = static_cast<char>(random());
         return noise;
     }},
    {"huge.png", [](const Bytes&) { return png_declaring(100000, 100000); }},
    {"huge_face.png",
     [](const Bytes& face) {
         Bytes b = face;
         // Width and height start at byte 16, after the signature (8), the chunk length (4) and
         // its type (4).
         b.replace(16, 8, be32(100000) + be32(100000));
         // The checksum sits at 8 + 4 + 4 + 13 = 29 and covers the 17 bytes of type and data from
         // byte 12. Left stale, it could get the file refused before its size mattered.
         b.replace(29, 4, be32(crc32(std::string_view(b).substr(12, 17))));
         return b;
     }},
};

class AssetFaultTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A real picture of the kind the engine loads: an old face's PNG.
        face_ = engine_test::read_file(fs::path(ONDARI_SOURCE_DIR) / "tests" / "assets" / "face_references" /
                                       "woman_happy.png");
        ASSERT_GT(face_.size(), 1000u);
        pictures_ = log_dir / "pictures";
        fs::create_directories(pictures_);
    }
    Bytes face_;
    fs::path pictures_;
};

TEST_F(AssetFaultTest, BrokenPicturesCountAsMissingAndStaySo) {
    engine::ImageCache pictures(pictures_);
    const long long rss_before = resident_bytes();
    for (const BadPicture& bad : BAD_PICTURES) {
        SCOPED_TRACE(bad.name);
        write_bytes(pictures_ / bad.name, bad.make(face_));
        const std::size_t cached = pictures.size();
        EXPECT_EQ(pictures.load(bad.name, 256), nullptr);
        EXPECT_EQ(pictures.size(), cached + 1) << "the failure is remembered";

        // A good picture in its place is not read again at that size.
        write_bytes(pictures_ / bad.name, face_);
        EXPECT_EQ(pictures.load(bad.name, 256), nullptr);
        EXPECT_EQ(pictures.size(), cached + 1);
        const gfx::Surface* fresh = pictures.load(bad.name, 128);
        ASSERT_NE(fresh, nullptr) << "the replacement is a usable picture";
        EXPECT_EQ(fresh->width(), 128);
    }
    // None of them made the decoder allocate for the size it claimed.
    if (!under_asan()) {
        EXPECT_LT(resident_bytes() - rss_before, 32LL * 1024 * 1024);
    }
}

// The browser's faces arrive after the start: a question shown before them
// finds its picture once the failures are forgotten.
TEST_F(AssetFaultTest, PicturesThatArriveLaterAreFoundOnceMissingOnesAreForgotten) {
    engine::ImageCache pictures(pictures_);
    write_bytes(pictures_ / "here.png", face_);
    const gfx::Surface* here = pictures.load("here.png", 200);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(pictures.load("later.png", 200), nullptr);

    write_bytes(pictures_ / "later.png", face_);
    EXPECT_EQ(pictures.load("later.png", 200), nullptr) << "remembered as missing until forgotten";
    EXPECT_GE(pictures.forget_missing(), 1u);
    EXPECT_NE(pictures.load("later.png", 200), nullptr);
    EXPECT_EQ(pictures.load("here.png", 200), here) << "a loaded picture is kept";
    EXPECT_EQ(pictures.forget_missing(), 0u);
}

// A question without its face is not asked: its picture file broken, or a
// face the drawer does not know. The next one comes, no answer is logged for
// it, and the level's score counts the others.
TEST_F(AssetFaultTest, AQuestionWithoutItsFaceIsNotAsked) {
    make();
    engine_test::push_key(gfx::keys::SPACE);
    frame();
    ASSERT_EQ(g().state(), engine::GameState::playing);
    const fs::path broken = pictures_ / "truncated.png";
    write_bytes(broken, BAD_PICTURES[1].make(face_));
    game::Trial& second = levels().trials[1];
    second.face.reset();
    // An absolute name replaces the icons directory when joined to it.
    second.image = broken.string();
    levels().trials[4].face->person = "nobody";
    const auto answer_rows = [&] {
        const std::string answers = engine_test::read_file(g().answer_logger.log_path());
        return std::count(answers.begin(), answers.end(), '\n');
    };
    std::vector<int> asked;
    while (g().state() == engine::GameState::playing) {
        asked.push_back(levels().get_level_info().question);
        g().render();
        EXPECT_FALSE(g()._frame_view().play.face_unseen);
        answer(true);
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(answer_rows(), 1 + 3) << "the header and one row a question asked";
    ASSERT_EQ(g().state(), engine::GameState::level_complete);
    EXPECT_EQ(g().summary_lines(), std::vector<std::string>{"이번 단계 점수 3 / 3"});
}

// The start's check: every face of the training draws; one the drawer does
// not know stops the start, named in the reason.
TEST_F(AssetFaultTest, TheStartsCheckNeedsEveryTrainingFaceDrawn) {
    const std::vector<engine::TrialFace> faces = game::training_faces();
    EXPECT_EQ(faces.size(), 3u * 6u * 3u);
    EXPECT_NO_THROW(game::require_faces(faces));
    const engine::TrialFace unknown[] = {
        {"nobody", "sad", 0, 1.0}, {"woman", "bored", 0, 1.0}, {"woman", "sad", 99, 1.0}};
    for (const engine::TrialFace& face : unknown) {
        SCOPED_TRACE(face.person + "/" + face.mood);
        EXPECT_FALSE(engine::face_draws(face, 16));
        std::vector<engine::TrialFace> with_it = faces;
        with_it.push_back(face);
        try {
            game::require_faces(with_it);
            ADD_FAILURE() << "the start went on";
        } catch (const game::FacesNotDrawn& e) {
            EXPECT_NE(std::string(e.what()).find(face.mood), std::string::npos) << e.what();
        }
    }
}

TEST_F(AssetFaultTest, BrokenFontFileFallsToTheNextFontInTheChain) {
    const Bytes real_font = engine_test::read_file(ASSETS / "fonts" / "malgun.ttf");
    ASSERT_GT(real_font.size(), 4096u);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"zero bytes", ""},
        {"random bytes", Bytes(3000, '\x5a')},
        {"cut short", real_font.substr(0, 4096)},
        {"head of a font on random bytes", real_font.substr(0, 12) + Bytes(20000, '\xa5')},
    };
    const fs::path no_files = log_dir / "empty_base";
    fs::create_directories(no_files);
    const std::string next_in_chain = platform::load_ui_font(30, no_files).source();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = log_dir / "base";
        fs::create_directories(base / "assets" / "fonts");
        write_bytes(base / "assets" / "fonts" / "malgun.ttf", c.bytes);
        const gfx::Font font = platform::load_ui_font(30, base);
        EXPECT_EQ(font.source(), next_in_chain) << "the same font as with no file at all";
        EXPECT_GT(font.size("기쁨 슬픔").first, 0);
        EXPECT_TRUE(font.render("기쁨", gamedata::COLORS.BLACK).valid());
    }
}

}  // namespace
}  // namespace fault_test
