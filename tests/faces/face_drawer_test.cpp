// The face drawer against the generator's pictures it replaced, and how a
// face changes with its strength.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "faces/face_drawer.h"
#include "faces/face_tables.h"
#include "gfx/surface.h"

namespace {

// How far two pictures lie apart, both seen on the white board: the mean
// absolute difference of their colour channels (0 to 255), and the share of
// pixels where some channel differs by more than 64 (a visible mark).
struct Difference {
    double mean = 0;
    double marked = 0;
};

gfx::Color on_white(gfx::Color c) {
    auto channel = [&](int v) { return static_cast<std::uint8_t>((v * c.a + 255 * (255 - c.a) + 127) / 255); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

Difference difference(const gfx::Surface& a, const gfx::Surface& b) {
    Difference d;
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    long long sum = 0, marked = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const gfx::Color p = on_white(a.get_at(x, y)), q = on_white(b.get_at(x, y));
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            sum += dr + dg + db;
            if (std::max({dr, dg, db}) > 64) ++marked;
        }
    }
    const double pixels = static_cast<double>(w) * h;
    d.mean = static_cast<double>(sum) / (3 * pixels);
    d.marked = static_cast<double>(marked) / pixels;
    return d;
}

void save_for_review(const gfx::Surface& face, const std::string& name) {
    if (const char* out = std::getenv("ONDARI_TEST_OUTPUT")) {
        std::filesystem::create_directories(out);
        gfx::save_png(face, (std::filesystem::path(out) / name).string());
    }
}

// The stated bounds, also in tools/faces/README.md.
constexpr double kMeanBound = 0.5;     // of 255
constexpr double kMarkedBound = 0.001;  // 0.1 % of the pixels

TEST(FaceDrawer, AtFullStrengthEveryFaceMatchesTheGeneratorsPicture) {
    double worst_mean = 0, worst_marked = 0;
    int compared = 0;
    for (std::size_t who = 0; who < faces::TRAINING_PEOPLE; ++who) {
        const std::string_view person = faces::PEOPLE[who];
        for (std::string_view mood : faces::MOODS) {
            for (int picture = 0; picture < faces::TRAINING_PICTURES_PER_MOOD; ++picture) {
                const std::string name = faces::face_name(person, mood, picture);
                const auto reference = gfx::load_png(std::string(ONDARI_SOURCE_DIR) +
                                                     "/tests/assets/face_references/" + name + ".png");
                ASSERT_TRUE(reference) << name;
                const gfx::Surface face = faces::draw_face(person, mood, picture, 1.0, 512);
                ASSERT_EQ(face.width(), 512);
                const Difference d = difference(face, *reference);
                worst_mean = std::max(worst_mean, d.mean);
                worst_marked = std::max(worst_marked, d.marked);
                ++compared;
                if (d.mean > kMeanBound || d.marked > kMarkedBound) save_for_review(face, name + ".png");
                EXPECT_LE(d.mean, kMeanBound) << name;
                EXPECT_LE(d.marked, kMarkedBound) << name;
            }
        }
    }
    EXPECT_EQ(compared, 54);
    std::printf("%d faces against their references: mean channel difference at most %.2f / 255, "
                "pixels off by more than 64 at most %.2f %%\n",
                compared, worst_mean, 100 * worst_marked);
}

// The person's face at rest, in the pose of a picture.
gfx::Surface resting(std::string_view person, const faces::FacePicture& pose, int size) {
    faces::FacePicture rest;
    rest.au = faces::resting_units(person);
    rest.turn = pose.turn;
    return faces::draw_face(person, rest, size);
}

TEST(FaceDrawer, AtNoStrengthEveryMoodIsThePersonsFaceAtRest) {
    constexpr int kSize = 256;
    for (std::string_view person : faces::PEOPLE) {
        const gfx::Surface calm = faces::draw_face(person, "calm", 0, 0.0, kSize);
        for (std::string_view mood : faces::MOODS) {
            const auto pictures = faces::pictures_of(person, mood);
            ASSERT_FALSE(pictures.empty()) << person << " " << mood;
            // The first pictures are all frontal: six moods, one face.
            const Difference first = difference(faces::draw_face(person, mood, 0, 0.0, kSize), calm);
            EXPECT_LT(first.mean, 0.05) << person << " " << mood;
            for (std::size_t i = 1; i < pictures.size(); ++i) {
                if (mood == "calm") continue;  // calm keeps its own gaze
                const Difference d = difference(faces::draw_face(person, mood, static_cast<int>(i), 0.0, kSize),
                                                resting(person, pictures[i], kSize));
                EXPECT_LT(d.mean, 0.05) << person << " " << mood << " " << i + 1;
            }
        }
    }
}

TEST(FaceDrawer, TheDifferenceFromRestGrowsWithStrengthForEveryMoodButCalm) {
    constexpr int kSize = 256;
    for (std::string_view person : faces::PEOPLE) {
        for (std::string_view mood : faces::MOODS) {
            const auto pictures = faces::pictures_of(person, mood);
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const int picture = static_cast<int>(i);
                const gfx::Surface rest = resting(person, pictures[i], kSize);
                const gfx::Surface full = faces::draw_face(person, mood, picture, 1.0, kSize);
                double before = 0;
                for (int percent = 20; percent <= 100; percent += 20) {
                    const gfx::Surface face = faces::draw_face(person, mood, picture, percent / 100.0, kSize);
                    if (mood == "calm") {
                        EXPECT_LT(difference(face, full).mean, 0.01) << person << " calm " << i + 1 << " " << percent;
                        continue;
                    }
                    const double now = difference(face, rest).mean;
                    EXPECT_GT(now, before) << faces::face_name(person, mood, picture) << " at " << percent << " %";
                    before = now;
                }
            }
        }
    }
}

// Every face, the check-up's too, at the size the game shows it: an opaque
// face in the middle, clear corners, and no two faces of a person alike.
TEST(FaceDrawer, EveryFaceFillsTheMiddleLeavesTheCornersClearAndIsItsOwn) {
    constexpr int kSize = 256;
    for (std::string_view person : faces::PEOPLE) {
        std::vector<std::pair<std::string, gfx::Surface>> drawn;
        for (std::string_view mood : faces::MOODS) {
            for (std::size_t i = 0; i < faces::pictures_of(person, mood).size(); ++i) {
                const int picture = static_cast<int>(i);
                gfx::Surface face = faces::draw_face(person, mood, picture, 1.0, kSize);
                const std::string name = faces::face_name(person, mood, picture);
                for (int y = 96; y < 160; y += 8) {
                    for (int x = 96; x < 160; x += 8) ASSERT_EQ(face.get_at(x, y).a, 255) << name << " " << x << "," << y;
                }
                for (const gfx::Point p : {gfx::Point{2, 2}, gfx::Point{kSize - 3, 2}}) {
                    EXPECT_EQ(face.get_at(p.x, p.y).a, 0) << name << " corner " << p.x << "," << p.y;
                }
                for (const auto& [other, seen] : drawn) {
                    EXPECT_GT(difference(face, seen).mean, 0.3) << name << " and " << other << " look the same";
                }
                drawn.emplace_back(name, std::move(face));
            }
        }
    }
}

// The icon the launcher, the window and the page show is the drawer's face:
// the committed one matches what it draws. (Below 128 px the two part further,
// 0.8 / 255 at 64 px and 2.4 at 16, where every line is thinner than a pixel
// and the two rasterisers spread it differently.)
TEST(FaceDrawer, TheAppIconIsTheDrawersFace) {
    for (const int size : {512, 256, 128}) {
        const auto committed = gfx::load_png(std::string(ONDARI_SOURCE_DIR) + "/assets/app_icon/ondari_" +
                                             std::to_string(size) + ".png");
        ASSERT_TRUE(committed) << size;
        const gfx::Surface drawn = faces::draw_app_icon(size);
        const Difference d = difference(drawn, *committed);
        if (d.mean > kMeanBound || d.marked > kMarkedBound) save_for_review(drawn, "app_icon.png");
        EXPECT_LE(d.mean, kMeanBound) << size << " px";
        EXPECT_LE(d.marked, kMarkedBound) << size << " px";
        std::printf("app icon at %d px: mean channel difference %.2f / 255\n", size, d.mean);
    }
}

TEST(FaceDrawer, UnknownFacesDrawNothing) {
    EXPECT_FALSE(faces::draw_face("woman", "bored", 0, 1.0, 64).valid());
    EXPECT_FALSE(faces::draw_face("nobody", "happy", 0, 1.0, 64).valid());
    EXPECT_FALSE(faces::draw_face("woman", "happy", 9, 1.0, 64).valid());
    EXPECT_FALSE(faces::draw_face("woman", "happy", -1, 1.0, 64).valid());
}

}  // namespace
