// What the platform layer does on Windows itself (run under Wine here).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system.h"
#include "os/file_path.h"
#include "gfx/font.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowsPlatform, ProcessIsDpiAwareAfterSetUp) {
    platform::setup_platform_environment();
    EXPECT_TRUE(IsProcessDPIAware());
    // A second call is harmless.
    platform::setup_platform_environment();
    EXPECT_TRUE(IsProcessDPIAware());
}

// A font installed for the user alone is listed under HKEY_CURRENT_USER by
// its full path; the lookup finds it by its family name.
TEST(WindowsPlatform, SystemFontLookupReadsTheInstalledFontsList) {
    const fs::path dir = test_env::make_temp_dir("ondari_fonts_");
    const fs::path file = dir / os::utf8_path("글꼴.ttf");
    fs::copy_file(fs::path(ONDARI_ASSETS_DIR) / "fonts" / "malgun.ttf", file);

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                              nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring value = file.wstring();
    const wchar_t* name = L"Ondari Test Face (TrueType)";
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);

    EXPECT_EQ(gfx::find_system_font_file("ondaritestface"), os::utf8_text(file));
    const gfx::Font font = gfx::Font::open_system("Ondari Test Face", 20);
    EXPECT_EQ(font.source(), "system:" + os::utf8_text(file));
    EXPECT_GT(font.size("가나다").first, 0);
    EXPECT_EQ(gfx::find_system_font_file("ondarinosuchface"), std::nullopt);

    RegDeleteValueW(key, name);
    RegCloseKey(key);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
