#pragma once

#include <string>
#include <string_view>

#include "report/figures.h"

// The figures as one line of JSON in the script-safe style
// (support/json_writer.h), for the page's
// <script type="application/json" id="ondari-summary"> and for tests.
namespace report {

// What the report calls those who played without a name.
inline constexpr std::string_view GUEST_NAME = "손님";

// A JSON string, quotes included, that is also safe inside a script element:
// <, > and & are written as \u escapes, so no text can close the element.
std::string json_string(std::string_view utf8);

std::string summary_json(const Summary& summary);

}  // namespace report
