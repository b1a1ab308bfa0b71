#pragma once

#include <string_view>

// The report page's one stylesheet: large type and calm colours on screen;
// on paper A4, the overview on the first page and each person on a page of
// their own, with a ruled box for the staff's notes.
namespace report {

std::string_view report_style();

}  // namespace report
