/*
 * Pins the Korean texts and the rules for looking them up: a known key gives its text with the
 * named placeholders filled in, and an unknown key comes back as itself. It also fixes the line
 * structure of the guide text and shows that toggling the language ends at Korean.
 */
#include "gamedata/language.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

TEST(LanguageManager, LooksUpTextsAndEchoesUnknownKeys) {
    const gamedata::LanguageManager lang;
    EXPECT_EQ(lang.get_text("score"), "점수");
    EXPECT_EQ(lang.get_text("hint"), "hint");
    EXPECT_EQ(lang.get_text(""), "");
    EXPECT_EQ(lang.get_text("paper_basis"), gamedata::PAPER_BASIS);
    EXPECT_EQ(lang.get_text("right_answer", {{"mood", "슬픔"}}), "정답은 슬픔입니다.");
    // The subtitle is the only text that says it; the menu shows it once.
    for (const gamedata::Translation& entry : gamedata::TRANSLATIONS) EXPECT_NE(entry.text, lang.get_subtitle()) << entry.key;
    EXPECT_EQ(lang.get_current_language(), "ko");
    EXPECT_EQ(lang.get_title(), "Ondari");
}

TEST(LanguageManager, PaperBasisUsesAMiddleDot) {
    EXPECT_NE(std::string(gamedata::PAPER_BASIS).find(" \xC2\xB7 "), std::string::npos);
}

TEST(LanguageManager, GuideTextHasEighteenLinesWithLineFeedsOnly) {
    const std::string text = gamedata::LanguageManager().get_license_text();
    // An assertion, since back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline takes the final line feed as the end of the last line, so it adds no empty
    // nineteenth entry.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 18u);
    for (std::size_t empty : {1u, 6u, 12u, 14u}) EXPECT_EQ(lines[empty], "") << empty;
    EXPECT_EQ(lines[0], "Ondari 안내");
    EXPECT_EQ(lines[17], "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.");
}

TEST(LanguageManager, ToggleStaysKorean) {
    gamedata::LanguageManager lang;
    // Starts from another language, so that the toggle has something to change.
    lang.current_language = "en";
    EXPECT_EQ(lang.toggle_language(), "한글 안내를 사용합니다.");
    EXPECT_EQ(lang.current_language, "ko");
}

}  // namespace
