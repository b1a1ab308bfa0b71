#pragma once

#include <string_view>

// The staff's page on the centre (/staff) and its script (/staff.js): sign
// in with the staff's password, make a pairing code, see and revoke the
// devices, and read the report over every device's rows.
namespace centre {

std::string_view staff_page_html();
std::string_view staff_page_script();
// The page's own rules for the browser: its script from here alone, and
// the report shown in a frame that runs nothing.
inline constexpr const char* STAFF_PAGE_POLICY =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "frame-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'";

}  // namespace centre
