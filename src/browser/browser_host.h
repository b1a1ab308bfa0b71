#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the browser build needs from its page beyond the overlay bridge: the
// frame loop driven by the browser.
// browser_host_web.cpp implements it for Emscripten; browser_host_native.cpp
// gives the plain equivalents everywhere else.
namespace game::browser_host {

// Calls action when the page goes away or is put aside (pagehide, and
// beforeunload where the browser sends it), while it can still write to the
// browser's storage; elsewhere never.
void on_page_hidden(std::function<void()> action);

// Lets the page make the staff report from the two logs' texts:
// Module.ondariReportPage(sessionCsv, answerCsv) returns the page's HTML.
using ReportMaker = std::function<std::string(std::string_view session_log, std::string_view answer_log)>;
void expose_report(ReportMaker make_page);

// Calls frame once per browser yield (requestAnimationFrame) until it returns
// false; elsewhere back to back. In the browser this call does not return.
void run_frames(std::function<bool()> frame);

}  // namespace game::browser_host
