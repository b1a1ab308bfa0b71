#include <windows.h>

#include "game/report_notice.h"
#include "support/file_path.h"

namespace game {

namespace {

std::wstring wide(const std::string& utf8) { return support::utf8_path(utf8).wstring(); }

}  // namespace

std::function<void(const std::string&)> report_problem_box() {
    // A console shared with a command prompt is read there; one that only
    // this process holds was made for it and closes with it, unread.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) > 1) return {};
    return [](const std::string& text) {
        MessageBoxW(nullptr, wide(text).c_str(), L"온다리 기록 보기", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    };
}

}  // namespace game
