// The JSON writer in the page's ASCII style on any tree of values: the text
// is always one line of printable ASCII and valid JSON, and a strict reader
// gets the same tree back. Text that is not valid UTF-8 comes back with
// U+FFFD for each byte that starts no valid sequence; NaN and the infinities
// come back null.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "json_reader.h"
#include "formats/json_value.h"

namespace {

using formats::JsonValue;

// The length of the valid UTF-8 sequence at text[i], or 0 (Unicode table 3-7).
std::size_t valid_sequence(std::string_view text, std::size_t i) {
    // Plain char may be signed, so without the cast a byte such as 0xE2 could turn negative and
    // fail every range test below.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = at(i);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    // These bounds apply to the second byte alone; later bytes are held to 0x80..0xBF. Four lead
    // bytes narrow them: E0 80 AF fails because 0x80 is below 0xA0 (overlong), ED A0 80 because
    // 0xA0 is above 0x9F (a surrogate), and F4 90 80 80 because 0x90 is above 0x8F (past
    // U+10FFFF).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of the view when a
    // sequence is cut short.
    if (i + n > text.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    }
    return n;
}

// A failed sequence costs one byte, not its whole length, and the scan resumes at the next byte.
// E2 82 41 therefore gives two U+FFFD and then "A".
std::string with_replacements(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = valid_sequence(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            i += 1;
        } else {
            out += text.substr(i, n);
            i += n;
        }
    }
    return out;
}

JsonValue make_value(fuzz::Input& in, int depth) {
    // From depth 6 on only the five scalar kinds remain, which bounds the recursion whatever the
    // input. Above that, kinds 6 and 7 both fall to the default, so two of the eight remainders
    // make an object.
    const int kind = in.byte() % (depth < 6 ? 8 : 5);
    switch (kind) {
        case 0: return JsonValue(nullptr);
        case 1: return JsonValue(in.byte() % 2 == 0);
        case 2: return JsonValue(static_cast<long long>(in.raw<std::int64_t>()));
        case 3: return JsonValue(in.number());
        case 4: return JsonValue(std::string(in.text(80)));
        case 5: {
            JsonValue list = JsonValue::array();
            for (int n = in.byte() % 6; n > 0; --n) list.push(make_value(in, depth + 1));
            return list;
        }
        default: {
            JsonValue record = JsonValue::object();
            for (int n = in.byte() % 6; n > 0; --n) {
                // Read in a statement of its own because the order in which arguments are
                // evaluated is unspecified; read inside the call, the same input could build
                // different trees under different compilers.
                std::string key(in.text(24));
                record.add(std::move(key), make_value(in, depth + 1));
            }
            return record;
        }
    }
}

// The kind must match as well as the value: a double 2.0 that reads back as the integer 2 fails.
bool same(const JsonValue& written, const fuzz::Json& read) {
    const auto& w = written.storage();
    const auto& r = read.value;
    if (std::holds_alternative<std::nullptr_t>(w)) return std::holds_alternative<std::nullptr_t>(r);
    if (const bool* b = std::get_if<bool>(&w)) return std::get_if<bool>(&r) && *std::get_if<bool>(&r) == *b;
    if (const long long* i = std::get_if<long long>(&w)) {
        return std::get_if<long long>(&r) && *std::get_if<long long>(&r) == *i;
    }
    if (const double* d = std::get_if<double>(&w)) {
        if (!std::isfinite(*d)) return std::holds_alternative<std::nullptr_t>(r);
        const double* back = std::get_if<double>(&r);
        // -0.0 == 0.0 holds, so only the sign bit shows a lost minus.
        return back && *back == *d && std::signbit(*back) == std::signbit(*d);
    }
    if (const std::string* s = std::get_if<std::string>(&w)) {
        return std::get_if<std::string>(&r) && *std::get_if<std::string>(&r) == with_replacements(*s);
    }
    if (const auto* items = std::get_if<JsonValue::Array>(&w)) {
        const auto* back = std::get_if<fuzz::Json::Array>(&r);
        if (!back || back->size() != items->size()) return false;
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (!same((*items)[i], (*back)[i])) return false;
        }
        return true;
    }
    const auto& members = std::get<JsonValue::Object>(w);
    const auto* back = std::get_if<fuzz::Json::Object>(&r);
    if (!back || back->size() != members.size()) return false;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members are matched by position, not looked up by key, since keys may repeat: the
        // distinct keys FF and FE both come back as U+FFFD.
        if ((*back)[i].first != with_replacements(members[i].first)) return false;
        if (!same(members[i].second, (*back)[i].second)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // Mostly a bare text, the overlay's commonest value; otherwise a tree.
    const JsonValue value = in.byte() % 2 == 0 ? JsonValue(std::string(in.rest())) : make_value(in, 0);
    const std::string text = formats::to_json_text(value);
    FUZZ_CHECK(fuzz::printable_ascii(text));
    const std::optional<fuzz::Json> read = fuzz::JsonReader::parse(text);
    // Has to precede the comparison, which dereferences the optional.
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(same(value, *read));
    return 0;
}
