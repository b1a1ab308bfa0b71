/*
 * Drives the saved on/off preferences through real files in a temporary folder, one folder per
 * test. Values go in through set or through text written straight to disk, and come back through
 * get, keyed by a name and a person, where the empty person stands for the device itself. An
 * answer is true, false or nothing, so a missing entry stays distinct from one that is off. The
 * text format is also checked alone, by turning entries into text and back.
 */
#include "settings/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_env.h"

namespace {

using Entry = settings::Preferences::Entry;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test_env::make_temp_dir("ondari_preferences_"); }
    void TearDown() override {
        // Taking an error code keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void write(const std::filesystem::path& folder, const std::string& text) {
        std::filesystem::create_directories(folder);
        // Binary mode keeps the \r\n and \n endings exactly as given on Windows too. The temporary
        // stream closes at the end of the statement, so the text is on disk before a test reads
        // it.
        std::ofstream(folder / settings::PREFERENCES_FILE, std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

TEST_F(PreferencesTest, NothingKeptIsNothing) {
    const settings::Preferences preferences(logs::LogPlace(dir / "logs"));
    EXPECT_EQ(preferences.get("read_aloud"), std::nullopt);
}

TEST_F(PreferencesTest, EachPersonHasTheirOwnBesideTheDevices) {
    settings::Preferences preferences(logs::LogPlace(dir / "logs"));
    ASSERT_TRUE(preferences.set("read_aloud", "", true));
    ASSERT_TRUE(preferences.set("read_aloud", "resident-7", false));
    // Setting the same name and person again replaces the value: the device goes from true to
    // false.
    ASSERT_TRUE(preferences.set("read_aloud", "", false));
    EXPECT_EQ(preferences.get("read_aloud", ""), false);
    EXPECT_EQ(preferences.get("read_aloud", "resident-7"), false);
    EXPECT_EQ(preferences.get("read_aloud", "resident-8"), std::nullopt);
    EXPECT_EQ(preferences.get("large_type", ""), std::nullopt);
    // A later program (another object) reads the same.
    EXPECT_EQ(settings::Preferences(logs::LogPlace(dir / "logs")).get("read_aloud", "resident-7"), false);
}

TEST_F(PreferencesTest, AnyPersonKeyFitsOnItsLine) {
    // Tab and newline separate fields and lines, so a key holding them must be escaped. The
    // literal %20 must come back as those three characters, not as a space.
    const std::vector<Entry> entries{
        {"read_aloud", "", true},
        {"read_aloud", "김 할머니\t2호실\n%20", false},
        {"read_aloud", "\r", true},
    };
    const std::string text = settings::Preferences::to_text(entries);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);  // the header and one line each
    EXPECT_EQ(settings::Preferences::from_text(text), entries);
}

TEST_F(PreferencesTest, LinesThatDoNotReadAreSkippedAndTheLastOneCounts) {
    // The empty person has an on row and a later off row, so off counts. Carol's row has no
    // newline at its end and is still read.
    write(dir / "logs",
          "# a comment\r\n"
          "read_aloud\ton\t\r\n"
          "read_aloud\tyes\tbob\n"
          "read_aloud\ton\tbad%2\n"
          "read_aloud\ton\tbad%zz\n"
          "\tonly a value\t\n"
          "no tabs at all\n"
          "read_aloud\toff\t\n"
          "read_aloud\ton\tcarol");
    const settings::Preferences preferences(logs::LogPlace(dir / "logs"));
    EXPECT_EQ(preferences.get("read_aloud", ""), false);
    EXPECT_EQ(preferences.get("read_aloud", "carol"), true);
    EXPECT_EQ(preferences.get("read_aloud", "bob"), std::nullopt);
}

TEST_F(PreferencesTest, TheUsersFolderServesWhenTheFirstCannotBeWritten) {
    // A file where the folder should be: nothing can be made there.
    std::ofstream(dir / "blocked") << "x";
    settings::Preferences preferences(logs::LogPlace(dir / "blocked" / "logs", dir / "user"));
    ASSERT_TRUE(preferences.set("read_aloud", "", true));
    EXPECT_TRUE(std::filesystem::exists(dir / "user" / settings::PREFERENCES_FILE));
    EXPECT_EQ(preferences.get("read_aloud", ""), true);

    // With no second folder to turn to, set reports the failure by returning false.
    settings::Preferences nowhere(logs::LogPlace(dir / "blocked" / "logs"));
    EXPECT_FALSE(nowhere.set("read_aloud", "", true));
}

TEST_F(PreferencesTest, TheFirstFolderWinsOverTheFallback) {
    write(dir / "logs", "read_aloud\ton\t\n");
    write(dir / "user", "read_aloud\toff\t\n");
    const settings::Preferences preferences(logs::LogPlace(dir / "logs", dir / "user"));
    EXPECT_EQ(preferences.get("read_aloud", ""), true);
}

}  // namespace
