// The settings file a centre writes, and the log folder it chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logs/shared_session_logger.h"
#include "os/file_path.h"
#include "settings/program_settings.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramSettings, ReadsTheLogFolderLineAsStaffWriteIt) {
    const fs::path base = fs::path("base").make_preferred();
    // A relative value is joined to base, so shared becomes base/shared, while a rooted one stays
    // as written. Spaces around the name and the value are dropped but those inside a folder's
    // name are kept, even after a byte order mark. An empty value or a line without an equals sign
    // leaves log_dir unset.
    const struct {
        std::string text;
        std::optional<fs::path> log_dir;
    } cases[] = {
        {"", std::nullopt},
        {"# log_dir = /nowhere\r\n", std::nullopt},
        {"log_dir=/srv/ondari", fs::path("/srv/ondari")},
        {"\xEF\xBB\xBF  log_dir  =  /srv/온다리 기록 \r\n", os::utf8_path("/srv/온다리 기록")},
        {"colour = blue\nlog_dir = shared\n", base / "shared"},
        {"log_dir =\n", std::nullopt},
        {"log_dir = /a\nlog_dir = /b\n", fs::path("/b")},
        {"log_dir /a\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const settings::ProgramSettings settings = settings::parse_settings(c.text, base);
        if (!c.log_dir) {
            EXPECT_FALSE(settings.log_dir) << c.text;
            continue;
        }
        // The assertion ends the test on an empty optional, before the next line would dereference
        // it.
        ASSERT_TRUE(settings.log_dir) << c.text;
        EXPECT_EQ(*settings.log_dir, *c.log_dir) << c.text;
    }
}

// What staff must hear of: a folder's name no file system would keep
// (refused, whatever came before it) and a setting given twice (the last counts).
TEST(ProgramSettings, ControlCharactersAreRefusedAndARepeatIsSaid) {
    const fs::path base = fs::path("base").make_preferred();
    using namespace std::string_literals;
    // The s suffix keeps the text after \0; a plain literal would end there and the case would
    // test an ordinary path. Three log_dir lines give one message, not two. In the last case the
    // refused /b does not bring /a back, and the repeat is listed before the refusal.
    const struct {
        std::string text;
        std::optional<fs::path> log_dir;
        std::vector<std::string> problems;
    } cases[] = {
        {"log_dir = /srv/a\0b\n"s, std::nullopt, {"log_dir holds a control character and is passed over"}},
        {"log_dir = /srv/a\x1b[0mb\n", std::nullopt, {"log_dir holds a control character and is passed over"}},
        {"log_dir = /srv/a\tb\n", std::nullopt, {"log_dir holds a control character and is passed over"}},
        {"log_dir = /a\nlog_dir = /b\nlog_dir = /c\n", fs::path("/c"),
         {"log_dir is set more than once; the last line counts"}},
        {"log_dir = /a\nlog_dir = /b\x7f\n", std::nullopt,
         {"log_dir is set more than once; the last line counts", "log_dir holds a control character and is passed over"}},
    };
    for (const auto& c : cases) {
        // Printing the text escapes its control characters, so a failed case stays readable, and
        // the trace covers both checks below.
        SCOPED_TRACE(testing::PrintToString(c.text));
        const settings::ProgramSettings settings = settings::parse_settings(c.text, base);
        EXPECT_EQ(settings.log_dir, c.log_dir);
        EXPECT_EQ(settings.problems, c.problems);
    }
}

TEST(ProgramSettings, TheFacesMoveUnlessTheFileTurnsItOff) {
    // Off, no, false and 0 turn it off, and an unknown word such as maybe leaves it on. The byte
    // order mark is a separate literal because the f and a of face_onset would otherwise be read
    // as more hex digits of \xBF.
    const struct {
        const char* text;
        bool on;
    } cases[] = {
        {"", true},
        {"log_dir = x\n", true},
        {"face_onset = off\n", false},
        {"  face_onset=OFF\r\n", false},
        {"face_onset = no", false},
        {"face_onset = false\n", false},
        {"face_onset = on\n", true},
        {"face_onset = maybe\n", true},
        {"# face_onset = off\n", true},
        {"face_onset = off\nface_onset = on\n", true},
        {"\xEF\xBB\xBF" "face_onset = off\n", false},  // Notepad's mark before the first line
        {"log_dir = a\nface_onset = 0\n", false},
    };
    for (const auto& c : cases) {
        const settings::ProgramSettings settings = settings::parse_settings(c.text, "base");
        EXPECT_EQ(settings.face_onset, c.on) << c.text;
        // Neither an unknown word nor a repeated face_onset is reported, unlike a repeated
        // log_dir.
        EXPECT_TRUE(settings.problems.empty()) << c.text;
    }
}

TEST(ProgramSettings, TheFirstFileFoundCountsAndNoneMeansTheDefaults) {
    const fs::path dir = test_env::make_temp_dir("ondari_onset_");
    const fs::path first = dir / "a.txt", second = dir / "b.txt";
    std::ofstream(second) << "face_onset = off\n";
    // The first path does not exist yet, so reading moves on to the second and finds off.
    EXPECT_FALSE(settings::read_settings({first, second}).face_onset);
    std::ofstream(first) << "log_dir = x\n";
    // Files are not merged: the first now exists without a face_onset line, so the default on
    // applies although the second still says off.
    EXPECT_TRUE(settings::read_settings({first, second}).face_onset);
    const settings::ProgramSettings none = settings::read_settings({dir / "none.txt"});
    EXPECT_TRUE(none.face_onset);
    EXPECT_FALSE(none.log_dir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(ProgramSettings, TheCommandLineComesBeforeTheFileAndTheFileBeforeTheUsualPlace) {
    const fs::path dir = test_env::make_temp_dir("ondari_settings_");
    const fs::path file = dir / settings::SETTINGS_FILE_NAME;
    std::ofstream(file) << "log_dir = shared\n";
    const settings::ProgramSettings settings = settings::read_settings({dir / "missing.txt", file});
    ASSERT_TRUE(settings.log_dir);
    // The relative value is resolved against the folder of the file it was read from, not the
    // working directory.
    EXPECT_EQ(*settings.log_dir, dir / "shared");

    // The same settings are used with and without a given folder, so only the first argument
    // decides between given and shared.
    EXPECT_EQ(settings::chosen_log_place(dir / "given", settings).dir, dir / "given");
    EXPECT_EQ(settings::chosen_log_place(std::nullopt, settings).dir, dir / "shared");
    // Empty settings and no given folder leave the default, which is asked for here because it is
    // not a path the test sets.
    EXPECT_EQ(settings::chosen_log_place(std::nullopt, {}).dir, logs::default_log_place().dir);
    EXPECT_TRUE(settings::chosen_log_place(std::nullopt, settings).fallback_dir)
        << "a shared folder out of reach must not lose rows";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
