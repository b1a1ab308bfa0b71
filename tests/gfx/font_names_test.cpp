/*
 * Checks how a font file is chosen by family name from a list of installed fonts. One test pins
 * the folding of names to a lower-case form without spaces; the others hand names already in that
 * form to pick_family_file, together with a list of display names and paths. The lists are plain
 * data, so the expected files do not depend on the fonts of the machine.
 */
#include "gfx/font_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using gfx::InstalledFontEntry;

TEST(FontNames, FoldsToLowerCaseWithoutSpaces) {
    EXPECT_EQ(gfx::folded_font_name("Malgun Gothic"), "malgungothic");
    EXPECT_EQ(gfx::folded_font_name(" Apple  SD Gothic Neo "), "applesdgothicneo");
    EXPECT_EQ(gfx::folded_font_name(""), "");
}

// Entries as Windows lists its installed fonts.
const std::vector<InstalledFontEntry> WINDOWS_LIST = {
    {"Malgun Gothic Bold (TrueType)", "C:\\Windows\\Fonts\\malgunbd.ttf"},
    {"Malgun Gothic (TrueType)", "C:\\Windows\\Fonts\\malgun.ttf"},
    {"Malgun Gothic SemiLight (TrueType)", "C:\\Windows\\Fonts\\malgunsl.ttf"},
    {"Cambria & Cambria Math (TrueType)", "C:\\Windows\\Fonts\\cambria.ttc"},
    {"Arial Black (TrueType)", "C:\\Windows\\Fonts\\ariblk.ttf"},
    {"Arial Italic (TrueType)", "C:\\Windows\\Fonts\\ariali.ttf"},
    {"MS Sans Serif 8,10,12,14,18,24", "C:\\Windows\\Fonts\\sserife.fon"},
    {"Noto Sans KR Regular (OpenType)", "C:\\Users\\a\\AppData\\Local\\Microsoft\\Windows\\Fonts\\NotoSansKR.OTF"},
    {"Gulim & GulimChe & Dotum & DotumChe (TrueType)", "C:\\Windows\\Fonts\\gulim.ttc"},
};

// "Malgun Gothic Bold" stands before the plain face in the list, so taking the first entry that
// begins with the family would give malgunbd.ttf instead of malgun.ttf.
TEST(FontNames, PicksTheFamilysRegularFaceFromTheInstalledList) {
    const struct {
        const char* family;
        // No value means that the list holds no usable file for the family.
        std::optional<std::string> file;
    } cases[] = {
        {"malgungothic", "C:\\Windows\\Fonts\\malgun.ttf"},
        // A face of a collection, named after the "&".
        {"cambriamath", "C:\\Windows\\Fonts\\cambria.ttc"},
        {"dotum", "C:\\Windows\\Fonts\\gulim.ttc"},
        // The style word "Regular" and the format's case do not matter.
        {"notosanskr", "C:\\Users\\a\\AppData\\Local\\Microsoft\\Windows\\Fonts\\NotoSansKR.OTF"},
        // No regular face: an upright one before a slanted one.
        {"arial", "C:\\Windows\\Fonts\\ariblk.ttf"},
        // Bitmap fonts are not TrueType files.
        {"mssansserif8,10,12,14,18,24", std::nullopt},
        {"applegothic", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(gfx::pick_family_file(c.family, WINDOWS_LIST), c.file) << c.family;
}

// The two entries differ only in their path, and the path that sorts first is expected. Taking the
// first entry would fail before the swap, taking the last one after it.
TEST(FontNames, EqualFacesGoToTheFirstFileWhateverTheListOrder) {
    std::vector<InstalledFontEntry> list = {{"Nanum Gothic (TrueType)", "D:\\b\\NanumGothic.ttf"},
                                            {"Nanum Gothic (TrueType)", "C:\\a\\NanumGothic.ttf"}};
    EXPECT_EQ(gfx::pick_family_file("nanumgothic", list), "C:\\a\\NanumGothic.ttf");
    std::swap(list[0], list[1]);
    EXPECT_EQ(gfx::pick_family_file("nanumgothic", list), "C:\\a\\NanumGothic.ttf");
}

}  // namespace
