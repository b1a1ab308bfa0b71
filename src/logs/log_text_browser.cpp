#include "logs/log_text.h"

namespace logs {

// The page's log store answers only later (it reads the browser's
// database): the page reads what it needs itself and says it in a page action.
std::string stored_log_text(const std::filesystem::path&) { return {}; }

}  // namespace logs
