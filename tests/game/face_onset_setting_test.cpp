/*
 * Checks the switch for the face onset, first as parsed from a settings text and then as read from
 * a list of candidate files. On is the answer whenever nothing turns it off.
 */
#include "game/face_onset_setting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_env.h"

namespace {

TEST(FaceOnsetSetting, OnUnlessTheFileTurnsItOff) {
    // Within one text the last line for the key wins, so off followed by on gives on; a commented
    // line counts for nothing.
    const struct {
        const char* text;
        bool on;
    } cases[] = {
        {"", true},
        {"log_dir = x\n", true},
        {"face_onset = off\n", false},
        {"  face_onset=OFF\r\n", false},
        {"face_onset = no", false},
        {"face_onset = on\n", true},
        {"# face_onset = off\n", true},
        {"face_onset = off\nface_onset = on\n", true},
        {"\xEF\xBB\xBF" "face_onset = off\n", false},  // Notepad's mark before the first line
        {"log_dir = a\nface_onset = 0\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(game::parse_face_onset(c.text), c.on) << c.text;
}

TEST(FaceOnsetSetting, TheFirstFileFoundCountsAndNoneMeansOn) {
    const std::filesystem::path dir = test_env::make_temp_dir("ondari_onset_");
    const std::filesystem::path first = dir / "a.txt", second = dir / "b.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // read.
    std::ofstream(second) << "face_onset = off\n";
    EXPECT_FALSE(game::read_face_onset({first, second}));
    // Now a.txt exists but lacks the key; the answer turns to on, so b.txt's off is not consulted.
    std::ofstream(first) << "log_dir = x\n";
    EXPECT_TRUE(game::read_face_onset({first, second}));
    EXPECT_TRUE(game::read_face_onset({dir / "none.txt"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
