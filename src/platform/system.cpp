#include "platform/system.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

std::string platform_identifier() {
#if defined(__EMSCRIPTEN__)
    return "emscripten";
#elif defined(_WIN32)
    return "win32";
#elif defined(__APPLE__)
    return "darwin";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown";
#endif
}

std::string platform_name(std::string_view identifier) {
    if (identifier.starts_with("win")) return "Windows";
    if (identifier.starts_with("darwin")) return "macOS";
    if (identifier.starts_with("linux")) return "Linux";
    return std::string(identifier);
}

std::string get_platform() { return platform_name(platform_identifier()); }

bool is_windows() { return platform_identifier().starts_with("win"); }
bool is_macos() { return platform_identifier().starts_with("darwin"); }
bool is_linux() { return platform_identifier().starts_with("linux"); }

void setup_platform_environment() {
#if defined(_WIN32)
    // Without this Windows bitmap-stretches the window on high-DPI screens and
    // the text goes blurry. Older systems lack the call; that is harmless.
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using SetAwareFn = BOOL(WINAPI*)();
        if (FARPROC proc = GetProcAddress(user32, "SetProcessDPIAware")) {
            reinterpret_cast<SetAwareFn>(reinterpret_cast<void (*)()>(proc))();
        }
        FreeLibrary(user32);
    }
#elif defined(__linux__) && !defined(__EMSCRIPTEN__)
    // SDL may otherwise pick a driver that is silent on common desktops; a
    // value the user set, even an empty one, wins.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
#endif
}

}  // namespace platform
