#include "game/report_notice.h"

namespace game {

// A terminal or the launcher's own error handling shows stderr here.
std::function<void(const std::string&)> report_problem_box() { return {}; }

// Terminals here take UTF-8 already.
void use_utf8_console() {}

}  // namespace game
