// Writes every face the game can show, the check-up's included, as PNGs:
//
//   ondari-faces OUTDIR [--strength PERCENT] [--size PIXELS]
//
// {who}_{mood}.png, {who}_{mood}_2.png, ... at that strength (100 by
// default) and size (512 by default). Exit status 2 on a bad command line,
// 1 when a file cannot be written.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "faces/face_drawer.h"
#include "faces/face_tables.h"

namespace {

// Accepts text only if all of it is a number within low to high. from_chars stops at the first
// character it cannot use, so "50%" parses as 50 but fails the end check; empty text, a leading
// plus and overflow are refused as well.
std::optional<int> whole_number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

int usage() {
    std::fputs("usage: ondari-faces OUTDIR [--strength PERCENT] [--size PIXELS]\n"
               "  PERCENT 0 to 100 (default 100), PIXELS 16 to 2048 (default 512)\n",
               stderr);
    return 2;
}

}  // namespace

// The whole command line is parsed before the disk is touched, so a bad one leaves no directory
// behind.
int main(int argc, char** argv) {
    std::optional<std::string> out_dir;
    int strength = 100;
    int size = 512;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--strength" || arg == "--size") {
            if (i + 1 >= argc) return usage();
            // Only one branch runs, so i moves on exactly once, past the value. If an option is
            // repeated, the last one counts.
            const auto value = arg == "--strength" ? whole_number(argv[++i], 0, 100) : whole_number(argv[++i], 16, 2048);
            if (!value) return usage();
            (arg == "--strength" ? strength : size) = *value;
        } else if (!arg.starts_with("--") && !out_dir) {
            // A second plain argument falls through to usage, since out_dir is already set.
            out_dir = std::string(arg);
        } else {
            return usage();
        }
    }
    if (!out_dir) return usage();
    std::error_code error;
    // The error_code form does not throw. The code is not read; a directory that cannot be used
    // shows up when saving fails below.
    std::filesystem::create_directories(*out_dir, error);
    int written = 0;
    for (std::string_view person : faces::PEOPLE) {
        for (std::string_view mood : faces::MOODS) {
            const int count = static_cast<int>(faces::pictures_of(person, mood).size());
            for (int picture = 0; picture < count; ++picture) {
                const std::filesystem::path file =
                    std::filesystem::path(*out_dir) / (faces::face_name(person, mood, picture) + ".png");
                // Percent becomes a fraction, 75 giving 0.75; dividing by the integer 100 would
                // cut it to 0.
                const gfx::Surface face = faces::draw_face(person, mood, picture, strength / 100.0, size);
                if (!gfx::save_png(face, file.string())) {
                    std::fprintf(stderr, "ondari-faces: cannot write %s\n", file.string().c_str());
                    // Stops at the first failure and leaves the pictures already written in place.
                    return 1;
                }
                ++written;
            }
        }
    }
    std::printf("%d faces at %d %% and %d px in %s\n", written, strength, size, out_dir->c_str());
    return 0;
}
