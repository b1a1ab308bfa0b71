/*
 * Builds list arguments from plain texts and flattens a loosely typed argument, nested lists
 * included, into one line of text.
 */
#include "browser/capture_args.h"

namespace browser {

ArgValue ArgValue::list_of(const std::vector<std::string>& texts) {
    List items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.emplace_back(text);
    return ArgValue(std::move(items));
}

std::string _safe_text(const ArgValue& value) {
    if (value.is_absent()) return {};
    if (const std::string* s = value.as_string()) return *s;
    if (const long long* i = value.as_int()) return std::to_string(*i);
    if (const bool* b = value.as_bool()) return *b ? "true" : "false";
    // Only a list is left by now, so as_list() can be dereferenced; an empty one gives "[]".
    std::string out = "[";
    const ArgValue::List& items = *value.as_list();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += _safe_text(items[i]);
    }
    return out + "]";
}

}  // namespace browser
