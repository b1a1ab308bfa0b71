#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What may stand as a resident's name: whatever the staff type (a name, a
// nickname, a code), tidied, and never anything that could be taken for a
// guest or break a line of a file.
namespace residents {

// Who plays without a name.
inline constexpr std::string_view GUEST_NAME = "손님";
inline constexpr std::size_t MAX_NAME_CHARACTERS = 30;

// Why a name cannot be used, or why a change to the list did not happen.
enum class NameProblem {
    none,
    empty,        // nothing but spaces
    too_long,     // more than MAX_NAME_CHARACTERS
    not_text,     // control characters, line breaks, bytes that are no UTF-8
    guest_word,   // GUEST_NAME itself
    taken,        // another person has that name already
    missing,      // nobody of that name is on the list (any more)
    not_saved,    // the list or a side file could not be written
};

struct CleanName {
    std::string name;
    NameProblem problem = NameProblem::none;
};

// The name as it is kept: white space at both ends dropped, and every run of
// white space inside made one space (ideographic and no-break spaces count).
CleanName clean_name(std::string_view typed);

// The number of characters (code points) of valid UTF-8 text.
std::size_t character_count(std::string_view text);

// The first `count` characters (code points) of text, all of a shorter text.
std::string_view first_characters(std::string_view text, std::size_t count);

// text without its last character (code point); empty stays empty.
std::string without_last_character(std::string_view text);

}  // namespace residents
