#pragma once

#include <string>
#include <vector>

namespace os {

// The program's arguments after its own name, as UTF-8 text. On Windows they
// are read as the system keeps them, in UTF-16 (a resident's Korean name
// given in a shortcut survives whatever the PC's code page): one file per
// platform, program_arguments_windows.cpp and program_arguments_posix.cpp.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace os
