#include <windows.h>
#include <shellapi.h>

#include <filesystem>

#include "os/file_path.h"
#include "os/program_arguments.h"

namespace os {

// The narrow argv holds the arguments in the PC's code page, which loses
// letters it lacks: the wide command line keeps them all.
std::vector<std::string> program_arguments(int, char**) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(utf8_text(std::filesystem::path(wide[i])));
    LocalFree(wide);
    return args;
}

}  // namespace os
