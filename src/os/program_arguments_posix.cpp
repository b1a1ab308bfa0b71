#include "os/program_arguments.h"

namespace os {

// The system hands the bytes over as they were given: UTF-8 on the systems
// the game runs on.
std::vector<std::string> program_arguments(int argc, char** argv) {
    if (argc <= 1 || argv == nullptr) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace os
