#include <windows.h>

#include "game/report_notice.h"
#include "os/file_path.h"

namespace game {

namespace {

std::wstring wide(const std::string& utf8) { return os::utf8_path(utf8).wstring(); }

}  // namespace

std::function<void(const std::string&)> report_problem_box() {
    // A console shared with a command prompt is read there; a console
    // window that only this process holds was made for it (the shortcut's,
    // minimised) and closes with it, unread. No window: stderr goes to a
    // pipe, a file or a terminal, where it is read.
    DWORD processes[2];
    if (GetConsoleWindow() == nullptr || GetConsoleProcessList(processes, 2) > 1) return {};
    return [](const std::string& text) {
        MessageBoxW(nullptr, wide(text).c_str(), L"온다리 기록 보기", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    };
}

void use_utf8_console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace game
