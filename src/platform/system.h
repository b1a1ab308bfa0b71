#pragma once

#include <string>
#include <string_view>

// Which platform this build runs on, and the setup it needs before SDL starts.
namespace platform {

// True exactly in the browser build; fixed for the run.
#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// The build target's platform word: "linux", "win32", "darwin" or "emscripten".
std::string platform_identifier();
// "Windows", "macOS", "Linux" or the identifier itself.
std::string platform_name(std::string_view identifier);
std::string get_platform();
bool is_windows();
bool is_macos();
bool is_linux();

// Windows DPI awareness; on Linux SDL_AUDIODRIVER=pulseaudio when unset.
void setup_platform_environment();

}  // namespace platform
