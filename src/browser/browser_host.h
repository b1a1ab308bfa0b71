#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the browser build needs from its page beyond the overlay bridge: the
// frame loop driven by the browser.
// browser_host_web.cpp implements it for Emscripten; browser_host_native.cpp
// gives the plain equivalents everywhere else.
namespace browser::host {

// Calls action when the page goes away or is put aside (pagehide, and
// beforeunload where the browser sends it), while it can still write to the
// browser's storage; elsewhere never.
void on_page_hidden(std::function<void()> action);

// Lets the page make the staff report from the logs' texts:
// Module.ondariReportPage(sessionCsv, answerCsv, playersCsv, period) returns
// the page's HTML; the period is "this-month", "last-month" or "all".
struct ReportRequest {
    std::string_view session_log;
    std::string_view answer_log;
    std::string_view players;
    std::string_view period;
};
using ReportMaker = std::function<std::string(const ReportRequest& request)>;
void expose_report(ReportMaker make_page);

// Leaves the page's texts record (page_texts.h), as JSON text, where the page
// reads it: Module.ondariPageTexts. Elsewhere nothing.
void publish_page_texts(const std::string& json_text);

// In the browser the faces come in a package of their own, which this asks
// for (once: later calls do nothing); arrived runs when its files are in the
// file system, and then a resting loop is woken. Elsewhere the faces are
// there from the start: nothing is asked for and arrived never runs.
void fetch_pictures(std::function<void()> arrived);

// What the loop does after a frame.
enum class AfterFrame {
    next_refresh,  // run again at the next display refresh
    rest,          // ask for no refreshes until something wakes the loop
    stop,          // end the loop
};

// Calls frame once per browser yield (requestAnimationFrame) with the time of
// that display refresh in milliseconds, until it answers stop. A resting loop
// costs nothing: it runs again at the first refresh after an event that the
// game reads or that can change what it shows (keys down and up, pointer,
// touch, wheel, resize, orientation, visibility, focus, pagehide and
// pageshow) or after the page calls Module.ondariWake(), as it does when it
// queues an action. While the page holds the game (its turn-sideways
// message), no frame after the first runs at all until the page lets go and
// wakes the loop. Elsewhere the calls come back to back, with times 1/60 s
// apart, resting or not.
void run_frames(std::function<AfterFrame(double refresh_ms)> frame);

}  // namespace browser::host
