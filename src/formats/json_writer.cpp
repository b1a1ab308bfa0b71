/*
 * Produces JSON text in layers: next_code_point reads UTF-8, append_json_string and
 * json_number_text spell single values, and JsonWriter joins them with brackets and separators.
 * The writer appends to one string, out_, and one flag, fresh_, tells whether the next item goes
 * without a separator. It does not check nesting, so callers must close what they open and write a
 * key before each value in a record. Once take has moved the text out, the writer is finished
 * with.
 */
#include "formats/json_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace formats {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char HEX[] = "0123456789abcdef";

struct CodePoint {
    char32_t value;
    std::size_t length;  // bytes taken from the text
    bool valid;          // false: a byte that starts no valid sequence, read as U+FFFD
};

// The code point that starts at text[i]. Overlong forms, UTF-16 surrogates,
// values past U+10FFFF and cut sequences are not text: their first byte
// stands for U+FFFD and the next byte is read afresh.
CodePoint next_code_point(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // C0 and C1 could start only overlong forms, and F5 and up only values past U+10FFFF, so they
    // fall to the last branch together with stray continuation bytes (80 to BF).
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07u, least = 0x10000;
    } else {
        return {REPLACEMENT, 1, false};
    }
    if (i + length > text.size()) return {REPLACEMENT, 1, false};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {REPLACEMENT, 1, false};
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Well-shaped bytes can still be wrong: E0 80 80 gives 0, below least; F4 90 80 80 gives
    // 0x110000; ED A0 80 gives the surrogate 0xD800.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {REPLACEMENT, 1, false};
    return {cp, length, true};
}

void append_unit(std::string& out, char32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xF];
}

// \uXXXX, or a surrogate pair of them above U+FFFF.
void append_escape(std::string& out, char32_t cp) {
    if (cp < 0x10000) {
        append_unit(out, cp);
        return;
    }
    cp -= 0x10000;
    append_unit(out, 0xD800 + (cp >> 10));
    append_unit(out, 0xDC00 + (cp & 0x3FF));
}

const char* two_letter_escape(char32_t cp) {
    switch (cp) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        case '\b': return "\\b";
        case '\f': return "\\f";
        default: return nullptr;
    }
}

bool escaped_in_script(char32_t cp) { return cp == '<' || cp == '>' || cp == '&' || cp == 0x2028 || cp == 0x2029; }

}  // namespace

void append_json_string(std::string& out, std::string_view utf8, const JsonStyle& style) {
    out += '"';
    for (std::size_t i = 0; i < utf8.size();) {
        const CodePoint c = next_code_point(utf8, i);
        const char32_t cp = c.value;
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (const char* escape = style.two_letter_escapes ? two_letter_escape(cp) : nullptr) {
            out += escape;
        } else if (cp < 0x20 || (style.script_safe && escaped_in_script(cp)) || (style.ascii && cp >= 0x7F)) {
            append_escape(out, cp);
        } else if (c.valid) {
            out.append(utf8.substr(i, c.length));
        } else {
            out += "\xEF\xBF\xBD";  // U+FFFD
        }
        i += c.length;
    }
    out += '"';
}

std::string json_number_text(double value) {
    if (!std::isfinite(value)) return "null";
    // The fewest significant digits that read back as the same double.
    char sci[40];
    // The precision counts digits after the first, so 16 already gives the 17 that tell any two
    // doubles apart. 0.1 stops at once, with 1e-01.
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision, value);
        if (std::strtod(sci, nullptr) == value) break;
    }
    // sci is [-]d[.ddd]e(+|-)xx
    std::string_view text(sci);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char ch : text.substr(0, e)) {
        if (ch != '.') digits += ch;
    }
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    // Appended piece by piece: GCC 12 warns falsely on "." + string here.
    std::string out = negative ? "-" : "";
    // Exponents from -4 to 15 are written out in full; outside them 1e16 becomes 1e+16 and
    // 0.000025 becomes 2.5e-05.
    if (exponent < -4 || exponent >= 16) {
        out += digits.front();
        if (digits.size() > 1) out.append(".").append(digits, 1);
        out += text.substr(e);  // printf's e+XX / e-XX, at least two digits
    } else if (exponent < 0) {
        // 0.05 has the digit 5 and exponent -2, so one zero goes between the point and the 5.
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else {
        // whole is the number of digits before the point. 1500 has digits 15 and exponent 3, so
        // whole is 4 and two zeros are added: 1500.0. 12.5 has digits 125 and whole 2, so it is
        // split after the 12.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out.append(digits).append(whole - digits.size(), '0').append(".0");
        } else {
            out.append(digits, 0, whole).append(".").append(digits, whole);
        }
    }
    return out;
}

void JsonWriter::separate() {
    if (!fresh_) out_ += style_.item_separator;
    fresh_ = false;
}

JsonWriter& JsonWriter::begin_array() { return open('['); }
JsonWriter& JsonWriter::end_array() { return close(']'); }
JsonWriter& JsonWriter::begin_object() { return open('{'); }
JsonWriter& JsonWriter::end_object() { return close('}'); }

JsonWriter& JsonWriter::open(char bracket) {
    separate();
    out_ += bracket;
    // Set only after separate() has dealt with the bracket itself, which is an item of the list or
    // record around it.
    fresh_ = true;
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    out_ += bracket;
    // What was just closed counts as an item of its parent, so the next one needs a separator even
    // after an empty list.
    fresh_ = false;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    append_json_string(out_, name, style_);
    out_ += style_.key_separator;
    fresh_ = true;
    return *this;
}

JsonWriter& JsonWriter::null() { return literal("null"); }
JsonWriter& JsonWriter::value(bool b) { return literal(b ? "true" : "false"); }
JsonWriter& JsonWriter::value(long long i) { return literal(std::to_string(i)); }
JsonWriter& JsonWriter::value(double d) { return literal(json_number_text(d)); }
// Goes out unquoted and unchecked, so the caller must pass a valid JSON number.
JsonWriter& JsonWriter::number_text(std::string_view spelled) { return literal(spelled); }

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    append_json_string(out_, text, style_);
    return *this;
}

JsonWriter& JsonWriter::literal(std::string_view text) {
    separate();
    out_ += text;
    return *this;
}

}  // namespace formats
