#include <windows.h>
#include <shellapi.h>

#include <filesystem>

#include "support/file_path.h"
#include "support/program_arguments.h"

namespace support {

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

}  // namespace support
