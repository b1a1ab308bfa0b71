#pragma once

#include <string>
#include <string_view>

#include "report/figures.h"

// The staff report as one self-contained HTML page: inline styles and SVG
// charts, no script to run and nothing fetched, printable on A4. The figures
// ride along as JSON in <script type="application/json" id="ondari-summary">.
namespace report {

struct PageFacts {
    std::string generated_at;  // shown as written: "2025-03-14 10:30"
    std::string source;        // where the logs were read; empty to leave it out
};

std::string report_html(const Summary& summary, const PageFacts& facts);

// Text for an HTML text node or a quoted attribute.
std::string html_escape(std::string_view text);

// "3시간 5분", "12분 4초", "40초".
std::string duration_text(long long seconds);

}  // namespace report
