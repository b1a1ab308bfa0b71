#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gfx/surface.h"
#include "gfx/video.h"
#include "test_env.h"

namespace gfx_test {

// Surfaces, pictures and fonts need no video; the window's tests start it
// (start_video). Surfaces handed to keep() are written as PNGs to
// $ONDARI_TEST_OUTPUT when the test fails.
class SdlTest : public ::testing::Test {
protected:
    // SDL's video, headless when run by hand too.
    static void start_video() {
        test_env::set_env("SDL_VIDEODRIVER", "dummy", false);
        gfx::init();
    }

    void keep(const gfx::Surface& surface, std::string name) { kept_.emplace_back(&surface, std::move(name)); }

    void TearDown() override {
        const char* dir = std::getenv("ONDARI_TEST_OUTPUT");
        if (!HasFailure() || dir == nullptr || kept_.empty()) return;
        std::filesystem::create_directories(dir);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string stem = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : stem) {
            if (c == '/') c = '_';
        }
        for (const auto& [surface, name] : kept_) {
            gfx::save_png(*surface, std::string(dir) + "/" + stem + "." + name + ".png");
        }
    }

private:
    std::vector<std::pair<const gfx::Surface*, std::string>> kept_;
};

// A private scratch directory per test program.
inline std::filesystem::path scratch_dir() {
    auto dir = std::filesystem::path(::testing::TempDir()) / ("ondari_gfx_test_" + std::to_string(test_env::process_id()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace gfx_test
