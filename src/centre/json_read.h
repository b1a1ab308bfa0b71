#pragma once

#include <optional>
#include <string_view>

#include "formats/json_value.h"

// JSON text read into the values support/json_value.h writes: what a
// device gets from its centre. Integers stay whole; strings come back as
// UTF-8; nothing but whitespace may follow the value.
namespace centre {

std::optional<formats::JsonValue> read_json(std::string_view text);

// A member's value of one kind, or the fallback (absent, or another kind).
std::string_view json_text(const formats::JsonValue& record, std::string_view key, std::string_view fallback = {});
long long json_integer(const formats::JsonValue& record, std::string_view key, long long fallback = 0);
bool json_bool(const formats::JsonValue& record, std::string_view key, bool fallback);

}  // namespace centre
