#pragma once

#include <optional>
#include <string>

#include "report/calendar.h"
#include "report/figures.h"
#include "report/korean_text.h"

// The staff report as one self-contained HTML page: inline styles and SVG
// charts, no script to run and nothing fetched, printable on A4. It opens
// with one line per person, then each person's own section. The figures
// ride along as JSON in <script type="application/json" id="ondari-summary">.
namespace report {

struct PageFacts {
    std::optional<LocalTime> generated_at;
    std::string source;  // where the logs were read; empty to leave it out
};

std::string report_html(const Summary& summary, const PageFacts& facts);

}  // namespace report
