#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gfx/color.h"
#include "gfx/rect.h"

namespace engine {

// A style value of a web content block: an integer, a fraction, a text, or a
// colour (turned into "#rrggbb" when the block is made).
using StyleValue = std::variant<long long, double, std::string, gfx::Color>;
using StyleEntry = std::pair<std::string, StyleValue>;

// A positioned text box that the browser build hands to the host page
// instead of drawing its text. Style keys keep the caller's order.
struct WebContentBlock {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string text;
    std::vector<StyleEntry> style;
    friend bool operator==(const WebContentBlock&, const WebContentBlock&) = default;
};

// A colour as "#rrggbb" (lower case, alpha dropped); other values unchanged.
StyleValue _css_color(const StyleValue& value);

}  // namespace engine
