#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the browser build needs from its page beyond the overlay bridge: the
// frame loop driven by the browser (frame_loop_web.cpp), the page's departure,
// the faces' package and the report (browser_host_web.cpp).
// browser_host_native.cpp gives the plain equivalents everywhere else.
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

// Rows of the logs that the browser's database has not taken (its quota is
// full, it cannot be opened): they wait in the page's journal or, where
// storage is blocked, in the page's memory. Elsewhere 0.
int rows_waiting_in_storage();

// Lets the page's chooser work the residents' list:
// Module.ondariResidents(command, name, other) returns handle's answer
// (browser/resident_requests.h). Elsewhere nothing is exposed.
using ResidentsHandler =
    std::function<std::string(std::string_view command, std::string_view name, std::string_view other)>;
void expose_residents(ResidentsHandler handle);

// Leaves the page's texts record (page_texts.h), as JSON text, where the page
// reads it: Module.ondariPageTexts. Elsewhere nothing.
void publish_page_texts(const std::string& json_text);

// Tells the page that the game has stopped after a failure, so that it shows
// its message instead of a frozen screen. Elsewhere nothing.
void report_failure();

// What the loop does after a frame.
enum class AfterFrame {
    next_refresh,  // run again at the next display refresh
    rest,          // ask for no refreshes until something wakes the loop
    stop,          // end the loop
};

// Calls frame once per browser yield (requestAnimationFrame) with the time of
// that display refresh in milliseconds, until it answers stop. A resting loop
// asks for no refreshes: it runs again at the first refresh after an event
// that the game reads or that can change what it shows (keys down and up,
// pointer, touch, wheel, resize, orientation, visibility, focus, pagehide and
// pageshow) or after the page calls Module.ondariWake(), as the project's
// page does when it queues an action. A page that only keeps the bridge's
// contract never wakes it, so while it rests a timer asks the page's
// consumeAction() five times a second, and an action that comes wakes the
// loop and is handed to the next frame. While the page holds the game (its
// turn-sideways message), no frame after the first runs and nothing is asked
// until the page lets go and wakes the loop. Elsewhere the calls come back to
// back, with times 1/60 s apart, resting or not.
void run_frames(std::function<AfterFrame(double refresh_ms)> frame);

}  // namespace browser::host
