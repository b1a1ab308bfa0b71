#include "game/report_notice.h"

namespace game {

// A terminal or the launcher's own error handling shows stderr here.
std::function<void(const std::string&)> report_problem_box() { return {}; }

}  // namespace game
