#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// JSON text, written one way for both of its readers: the browser page's
// state record and the staff report's embedded figures. A style says how
// items are spaced and which characters are escaped; the string rules (text
// is read as UTF-8, a byte that starts no valid sequence counts as U+FFFD;
// quotes, backslashes and controls are always escaped) and the numbers are
// the same for both.
namespace formats {

struct JsonStyle {
    std::string_view item_separator;  // between the items of a list or the members of a record
    std::string_view key_separator;   // between a member's key and its value
    bool ascii;                       // U+007F and up as \uXXXX of their UTF-16 units
    bool two_letter_escapes;          // \n \r \t \b \f rather than \u000a and so on
    bool script_safe;                 // <, >, &, U+2028 and U+2029 as \u escapes
};

// One line of printable ASCII, ", " between items and ": " after keys: the
// page's state record.
inline constexpr JsonStyle ASCII_JSON{", ", ": ", true, true, false};
// Compact UTF-8 that cannot end the <script> element it stands in: the
// report's summary.
inline constexpr JsonStyle SCRIPT_JSON{",", ":", false, false, true};

// A text as a JSON string, quotes included.
void append_json_string(std::string& out, std::string_view utf8, const JsonStyle& style = ASCII_JSON);
// The shortest decimal that reads back as the same double; whole values keep
// ".0"; NaN and the infinities, which JSON cannot spell, are null.
std::string json_number_text(double value);

// Writes one JSON text front to back: values, lists and records in the
// order they are called, each separator where the style puts it.
class JsonWriter {
public:
    explicit JsonWriter(JsonStyle style = ASCII_JSON) : style_(style) {}

    JsonWriter& begin_array();
    JsonWriter& end_array();
    JsonWriter& begin_object();
    JsonWriter& end_object();
    // A record member's key; its value is the next thing written.
    JsonWriter& key(std::string_view name);

    JsonWriter& null();
    JsonWriter& value(bool b);
    JsonWriter& value(int i) { return value(static_cast<long long>(i)); }
    JsonWriter& value(long long i);
    JsonWriter& value(double d);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    // A number its caller has spelled already (12.3 from tenths, say).
    JsonWriter& number_text(std::string_view spelled);
    // An absent value is null.
    template <typename T>
    JsonWriter& value(const std::optional<T>& v) {
        return v ? value(*v) : null();
    }

    template <typename T>
    JsonWriter& member(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    // The item separator before every value but the first of its list or
    // record, and none after a key.
    void separate();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    JsonWriter& literal(std::string_view text);

    JsonStyle style_;
    std::string out_;
    bool fresh_ = true;
};

}  // namespace formats
