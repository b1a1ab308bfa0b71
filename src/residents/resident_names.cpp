/*
 * Tidies a typed name into the form that is kept, and counts or cuts UTF-8 text by code points.
 * clean_name decodes strictly and so can be given any bytes. The functions after it only tell
 * continuation bytes (10xxxxxx) from the rest, so they need text that is already valid.
 */
#include "residents/resident_names.h"

#include <optional>

namespace residents {

namespace {

// The code point at the start of text and its length in bytes; nothing for
// bytes that are no UTF-8 (overlong forms and surrogates included).
struct Decoded {
    char32_t code;
    std::size_t length;
};

std::optional<Decoded> decode(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so text must not be empty; the loop in clean_name sees to
    // that.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        // least is the smallest code that needs this many bytes. C0 80 would decode to 0, below
        // 0x80, and is refused further down as overlong.
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: EA B9 80 goes from 0xA to 0x2B9 to 0xAE40, which
        // is 김.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Decoded{code, length};
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000; }

// Control characters of both ranges, and the line and paragraph separators:
// none of them belongs in a name shown on one line.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

}  // namespace

CleanName clean_name(std::string_view typed) {
    CleanName out;
    std::size_t characters = 0;
    bool space_pending = false;
    while (!typed.empty()) {
        const std::optional<Decoded> d = decode(typed);
        // Tab is a control character too, but it is let through here to count as white space
        // below.
        if (!d || (is_control(d->code) && d->code != U'\t')) return {"", NameProblem::not_text};
        const std::string_view bytes = typed.substr(0, d->length);
        typed.remove_prefix(d->length);
        if (is_space(d->code)) {
            // A space is only noted here and written once another character follows, so those at
            // the ends vanish and runs shrink to one: "  A  B " becomes "A B", three characters.
            space_pending = !out.name.empty();
            continue;
        }
        if (space_pending) {
            out.name += ' ';
            ++characters;
            space_pending = false;
        }
        out.name += bytes;
        ++characters;
    }
    // Judged on the tidied name, so spaces around it neither count towards the limit nor hide the
    // guest word.
    if (out.name.empty()) out.problem = NameProblem::empty;
    else if (characters > MAX_NAME_CHARACTERS) out.problem = NameProblem::too_long;
    else if (out.name == GUEST_NAME) out.problem = NameProblem::guest_word;
    return out;
}

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        // Stops at the first byte of the character after the last one wanted, so no character is
        // split. With count 1, "김a" ends at byte 3.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return text.substr(0, end);
}

std::string without_last_character(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    // end now stands just after the last character's first byte, so one less drops it whole: for
    // "a김" it went from 4 to 2, leaving "a".
    return std::string(text.substr(0, end > 0 ? end - 1 : 0));
}

}  // namespace residents
