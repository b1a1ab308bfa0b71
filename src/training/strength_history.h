#pragma once

#include <span>
#include <string>
#include <string_view>

#include "training/strength_staircase.h"

// A resident's staircases rebuilt from the answer log, as a session begins:
// the rows that name the resident by id, check-ups left out, in the order
// they were answered whatever order the texts hold them in (a folder the
// rows fell back to while the shared one was away, files joined by hand).
namespace training {

// From the answer log's texts (support/append_log.h: texts).
StrengthStaircases staircases_in_logs(std::span<const std::string> log_texts, std::string_view player_id,
                                      std::string rest_mood);
// The same going on from `start` (what the centre made of the resident's
// rows from every device) with the rows answered after `after` alone.
StrengthStaircases staircases_in_logs(std::span<const std::string> log_texts, std::string_view player_id,
                                      StrengthStaircases start, std::string_view after);

}  // namespace training
