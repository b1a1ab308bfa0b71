/*
 * Builds JSON values as a tree held in a variant and writes that tree through a JsonWriter.
 * write_json picks the ValueWriter overload for the kind held; for a list or record, that overload
 * calls write_json again on the children, so the call depth grows with the nesting.
 */
#include "formats/json_value.h"

namespace formats {

JsonValue JsonValue::array_of(const std::vector<std::string>& texts) {
    Array items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.emplace_back(text);
    return JsonValue(std::move(items));
}

// std::get throws std::bad_variant_access when this is not a record. Keys are not compared: a key
// added twice is kept and written twice, and find returns the first. Adding may also move the
// members in memory, so a pointer from find must not be kept across it.
JsonValue& JsonValue::add(std::string key, JsonValue value) {
    std::get<Object>(value_).emplace_back(std::move(key), std::move(value));
    return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
    std::get<Array>(value_).push_back(std::move(value));
    return *this;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    if (const auto* members = std::get_if<Object>(&value_)) {
        for (const Member& member : *members) {
            if (member.first == key) return &member.second;
        }
    }
    return nullptr;
}

namespace {

struct ValueWriter {
    JsonWriter& writer;
    void operator()(std::nullptr_t) const { writer.null(); }
    void operator()(bool b) const { writer.value(b); }
    void operator()(long long i) const { writer.value(i); }
    void operator()(double d) const { writer.value(d); }
    void operator()(const std::string& s) const { writer.value(std::string_view(s)); }
    void operator()(const JsonValue::Array& items) const {
        writer.begin_array();
        for (const JsonValue& item : items) write_json(writer, item);
        writer.end_array();
    }
    void operator()(const JsonValue::Object& members) const {
        writer.begin_object();
        for (const JsonValue::Member& member : members) {
            writer.key(member.first);
            write_json(writer, member.second);
        }
        writer.end_object();
    }
};

}  // namespace

void write_json(JsonWriter& writer, const JsonValue& value) { std::visit(ValueWriter{writer}, value.storage()); }

std::string to_json_text(const JsonValue& value, const JsonStyle& style) {
    JsonWriter writer(style);
    write_json(writer, value);
    return writer.take();
}

}  // namespace formats
