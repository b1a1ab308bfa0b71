#include "game/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "os/file_path.h"

namespace {

struct Case {
    std::vector<std::string> args;
    std::optional<std::string> player;
    std::optional<std::string> log_dir;  // as UTF-8
    int not_understood;
};

TEST(ProgramOptions, NamesFoldersAndWhatIsPassedOver) {
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, 0},
        {{"--player", "김순자"}, "김순자", std::nullopt, 0},
        {{"--player=김순자, 2층"}, "김순자, 2층", std::nullopt, 0},
        {{"--log-dir", "/srv/온다리 기록", "--player", "이영희"}, "이영희", "/srv/온다리 기록", 0},
        {{"--log-dir=/srv/logs"}, std::nullopt, "/srv/logs", 0},
        // The value left out: at the end, or before the next option.
        {{"--player"}, std::nullopt, std::nullopt, 1},
        {{"--player", "--log-dir", "/srv/logs"}, std::nullopt, "/srv/logs", 1},
        // An empty folder is no folder; an empty name is the caller's to refuse.
        {{"--log-dir="}, std::nullopt, std::nullopt, 1},
        // A folder's name with a control character is no folder's name.
        {{"--log-dir", "/srv/a\x1b[0m"}, std::nullopt, std::nullopt, 1},
        {{"--player="}, "", std::nullopt, 0},
        // The last of two names counts; anything else is counted, never kept.
        {{"--player", "김순자", "--player", "이영희"}, "이영희", std::nullopt, 0},
        {{"--players=김순자", "-p", "김순자"}, std::nullopt, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const game::ProgramOptions options = game::parse_program_options(c.args);
        EXPECT_EQ(options.player, c.player);
        EXPECT_EQ(options.log_dir ? std::optional(os::utf8_text(*options.log_dir)) : std::nullopt, c.log_dir);
        EXPECT_EQ(options.not_understood, c.not_understood);
    }
}

TEST(ProgramOptions, TheCentresAddressAndPairingCode) {
    const auto options = game::parse_program_options({"--centre", "https://ondari.centre.lan:8443", "--pair=123456"});
    EXPECT_EQ(options.centre_url, "https://ondari.centre.lan:8443");
    EXPECT_EQ(options.pair_code, "123456");
    EXPECT_EQ(options.not_understood, 0);
}

TEST(ProgramOptions, TheNoteCountsButNeverRepeatsWhatWasPassedOver) {
    EXPECT_EQ(game::program_options_note(game::parse_program_options({"--player", "김순자"})), "");
    const std::string note = game::program_options_note(game::parse_program_options({"김순자"}));
    EXPECT_NE(note.find("1 argument(s) not understood"), std::string::npos) << note;
    EXPECT_EQ(note.find("김순자"), std::string::npos) << note;
}

}  // namespace
