#pragma once

#include <cstddef>
#include <string>

// Ids drawn from the system's entropy source: a copy of the game, a session,
// a resident. Drawn afresh for every id, so copies forked from one process
// (or started in the same tick) never share one.
namespace os {

// digits lower-case hex digits of fresh random bits (4 bits each).
std::string random_hex_id(std::size_t digits);

// A session's id: 128 random bits.
inline constexpr std::size_t SESSION_ID_DIGITS = 32;
// A resident's id: short enough to read in a spreadsheet; the list checks
// that a new one is not among the ids it holds.
inline constexpr std::size_t RESIDENT_ID_DIGITS = 8;

}  // namespace os
