#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "formats/json_writer.h"

// A small JSON value, built up and then written out whole (the browser
// page's state record); records keep the order in which members were added.
namespace formats {

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : value_(b) {}
    JsonValue(int i) : value_(static_cast<long long>(i)) {}
    JsonValue(long long i) : value_(i) {}
    JsonValue(double d) : value_(d) {}
    JsonValue(std::string s) : value_(std::move(s)) {}
    JsonValue(std::string_view s) : value_(std::string(s)) {}
    JsonValue(const char* s) : value_(std::string(s)) {}
    JsonValue(Array a) : value_(std::move(a)) {}
    JsonValue(Object o) : value_(std::move(o)) {}

    static JsonValue array() { return JsonValue(Array{}); }
    static JsonValue object() { return JsonValue(Object{}); }
    static JsonValue array_of(const std::vector<std::string>& texts);

    // Appends a member to a record (the value must be one).
    JsonValue& add(std::string key, JsonValue value);
    // Appends an item to a list (the value must be one).
    JsonValue& push(JsonValue value);

    // The member under key, or nullptr (records only).
    const JsonValue* find(std::string_view key) const;

    using Storage = std::variant<std::nullptr_t, bool, long long, double, std::string, Array, Object>;
    const Storage& storage() const { return value_; }

    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    Storage value_{nullptr};
};

void write_json(JsonWriter& writer, const JsonValue& value);
// The value as JSON text; by default one line of ASCII (ASCII_JSON).
std::string to_json_text(const JsonValue& value, const JsonStyle& style = ASCII_JSON);

}  // namespace formats
