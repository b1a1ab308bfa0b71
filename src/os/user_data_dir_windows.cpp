#include <windows.h>
#include <shlobj.h>

#include "os/user_data_dir.h"

namespace os {

// %LOCALAPPDATA%\Ondari: this user's own data, kept on this PC.
std::optional<std::filesystem::path> user_data_directory() {
    wchar_t* folder = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder) != S_OK) {
        CoTaskMemFree(folder);
        return std::nullopt;
    }
    std::filesystem::path path(folder);
    CoTaskMemFree(folder);
    if (!path.is_absolute()) return std::nullopt;
    return path / L"Ondari";
}

}  // namespace os
