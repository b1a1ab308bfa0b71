#pragma once

#include <functional>
#include <string>

namespace game {

// How a problem that stops the report reaches someone who reads no console:
// on Windows, when the report has a console window to itself (started from
// its shortcut, minimised), a message box; nothing where stderr is read.
// One file per platform: report_notice_windows.cpp, report_notice_posix.cpp.
std::function<void(const std::string&)> report_problem_box();

// A console shows the program's UTF-8 text as it is (the Korean lines on
// stderr), not in the console's own code page.
void use_utf8_console();

}  // namespace game
