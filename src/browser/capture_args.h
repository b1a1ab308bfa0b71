#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

// The arguments of a renderer's drawing call as the overlay's captures see
// them: loosely typed, as the family's renderers pass different ones.
namespace browser {

class ArgValue {
public:
    using List = std::vector<ArgValue>;

    ArgValue() = default;
    ArgValue(bool b) : value_(b) {}
    ArgValue(int i) : value_(static_cast<long long>(i)) {}
    ArgValue(long long i) : value_(i) {}
    ArgValue(std::string s) : value_(std::move(s)) {}
    ArgValue(const char* s) : value_(std::string(s)) {}
    ArgValue(List l) : value_(std::move(l)) {}
    static ArgValue list_of(const std::vector<std::string>& texts);

    bool is_absent() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* as_bool() const { return std::get_if<bool>(&value_); }
    const long long* as_int() const { return std::get_if<long long>(&value_); }
    const std::string* as_string() const { return std::get_if<std::string>(&value_); }
    const List* as_list() const { return std::get_if<List>(&value_); }

    friend bool operator==(const ArgValue&, const ArgValue&) = default;

private:
    std::variant<std::monostate, bool, long long, std::string, List> value_;
};
using Args = std::vector<ArgValue>;

// Empty for an absent value; a text unchanged, an integer in decimal,
// true/false, a list as "[a, b]".
std::string _safe_text(const ArgValue& value);

}  // namespace browser
