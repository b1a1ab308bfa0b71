#include <windows.h>

#include "gfx/video.h"

namespace gfx {

namespace {

constexpr double UNSCALED_DPI = 96.0;

// The primary monitor's own setting (where the window opens), from
// shcore.dll, which Windows 8.1 and later have; looked up at run time so the
// program still starts on older systems.
UINT primary_monitor_dpi() {
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (shcore == nullptr) return 0;
    using DpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    UINT x = 0, y = 0;
    if (FARPROC proc = GetProcAddress(shcore, "GetDpiForMonitor")) {
        constexpr int MDT_EFFECTIVE_DPI = 0;
        const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        if (FAILED(reinterpret_cast<DpiForMonitorFn>(reinterpret_cast<void (*)()>(proc))(monitor, MDT_EFFECTIVE_DPI, &x,
                                                                                          &y))) {
            x = 0;
        }
    }
    FreeLibrary(shcore);
    return x;
}

// The system's setting, which every Windows has.
UINT system_dpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

}  // namespace

double display_scale() {
    UINT dpi = primary_monitor_dpi();
    if (dpi == 0) dpi = system_dpi();
    // Windows offers 100 % to 500 %; anything else is a broken answer.
    if (dpi < UNSCALED_DPI || dpi > 5 * UNSCALED_DPI) return 1.0;
    return dpi / UNSCALED_DPI;
}

}  // namespace gfx
