/*
 * Finds the file of an installed font family by reading the Windows registry. A lookup first
 * consults a mutex-guarded cache; on a miss it gathers name and path pairs from the machine's
 * list, then the user's, into one vector and lets pick_family_file choose. Failures along the way
 * shorten the list instead of throwing.
 */
#include <windows.h>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "os/file_path.h"
#include "gfx/font.h"
#include "gfx/font_names.h"

namespace gfx {

namespace {

constexpr const wchar_t* FONTS_KEY = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::string utf8(const std::wstring& text) { return os::utf8_text(std::filesystem::path(text)); }

std::filesystem::path windows_fonts_directory() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length written, so the buffer can't
    // be used then.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::filesystem::path(std::wstring(windows, length)) / L"Fonts";
}

// The fonts listed under one registry root: the machine's, and since Windows
// 10 also the user's own, which are named by their full paths.
void read_installed(HKEY root, const std::filesystem::path& fonts_dir, std::vector<InstalledFontEntry>& out) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, FONTS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    for (DWORD index = 0;; ++index) {
        wchar_t name[1024];
        // Reset on each pass: RegEnumValueW takes the capacity here and overwrites it with the
        // length found.
        DWORD name_length = 1024;
        wchar_t data[1024];
        DWORD data_bytes = sizeof data;
        DWORD type = 0;
        const LONG status = RegEnumValueW(key, index, name, &name_length, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &data_bytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
        // The size is in bytes and may count a terminator: "arial.ttf" stored with one is 20
        // bytes, 10 characters, 9 after trimming.
        std::wstring file(data, data_bytes / sizeof(wchar_t));
        while (!file.empty() && file.back() == L'\0') file.pop_back();
        if (file.empty()) continue;
        std::filesystem::path path(file);
        if (path.is_relative()) path = fonts_dir / path;
        out.push_back({utf8(std::wstring(name, name_length)), os::utf8_text(path)});
    }
    RegCloseKey(key);
}

std::optional<std::string> search(const std::string& family) {
    const std::filesystem::path fonts_dir = windows_fonts_directory();
    std::vector<InstalledFontEntry> entries;
    read_installed(HKEY_LOCAL_MACHINE, fonts_dir, entries);
    read_installed(HKEY_CURRENT_USER, fonts_dir, entries);
    return pick_family_file(family, entries);
}

}  // namespace

std::optional<std::string> find_system_font_file(const std::string& family) {
    if (family.empty()) return std::nullopt;
    // Every font size asks again; the list does not change while the game runs.
    static std::mutex mutex;
    // Keyed by the exact spelling asked for. Failed searches are kept too, so a missing family
    // costs one registry scan.
    static std::map<std::string, std::optional<std::string>, std::less<>> answers;
    // Held through the search, so simultaneous first requests don't scan twice.
    const std::lock_guard lock(mutex);
    if (const auto it = answers.find(family); it != answers.end()) return it->second;
    return answers.emplace(family, search(family)).first->second;
}

}  // namespace gfx
