#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "browser/browser_host.h"

// The page's side of the browser build beyond the bridge and the frame loop:
// the page going away, the staff report.

/* Both events may come for one departure; the action runs for each. */
EM_JS(void, ondari_listen_for_page_hidden, (), {
    var hidden = function() {
        try {
            Module['_ondari_page_hidden']();
        } catch (e) {
        }
    };
    window.addEventListener('pagehide', hidden);
    window.addEventListener('beforeunload', hidden);
});

/* The game stopped after a failure in a frame: the page says so. */
EM_JS(void, ondari_report_failure, (), {
    try {
        if (typeof Module['ondariFailed'] === 'function') Module['ondariFailed']('frame');
    } catch (e) {
    }
});

namespace browser::host {
namespace {
std::function<void()> page_hidden_action;
}  // namespace
}  // namespace browser::host

extern "C" EMSCRIPTEN_KEEPALIVE void ondari_page_hidden() {
    try {
        if (browser::host::page_hidden_action) browser::host::page_hidden_action();
    } catch (...) {
        // The page goes away all the same.
    }
}

/* Module.ondariReportPage(sessionCsv, answerCsv, playersCsv, period): the
   texts are copied into the program's memory (a log can outgrow the stack
   that ccall would use), and the report's HTML comes back as a string. */
EM_JS(void, ondari_expose_report, (), {
    Module['ondariReportPage'] = function(sessionText, answerText, playersText, period) {
        var put = function(text) {
            text = (typeof text === 'string') ? text : "";
            var size = lengthBytesUTF8(text) + 1;
            var at = _ondari_report_buffer(size);
            if (at) stringToUTF8(text, at, size);
            return at;
        };
        var made = _ondari_report_page(put(sessionText), put(answerText), put(playersText), put(period));
        return made ? UTF8ToString(made) : "";
    };
});

EM_JS(int, ondari_rows_waiting_in_storage, (), {
    try {
        var logs = (typeof window !== 'undefined') ? window.__ondariLogStore : undefined;
        return (logs && logs.waitingRows) ? (logs.waitingRows() | 0) : 0;
    } catch (e) {
        return 0;
    }
});

/* Module.ondariResidents(command, name, other): three short texts in, the
   answer's JSON text out. */
EM_JS(void, ondari_expose_residents, (), {
    Module['ondariResidents'] = function(command, name, other) {
        var text = function(value) { return (typeof value === 'string') ? value : ""; };
        var made = ccall('ondari_residents_request', 'number', ['string', 'string', 'string'],
                         [text(command), text(name), text(other)]);
        return made ? UTF8ToString(made) : "";
    };
});

/* The page parses it when it first needs it. */
EM_JS(void, ondari_publish_page_texts, (const char* text), {
    Module['ondariPageTexts'] = UTF8ToString(text);
});

namespace {

browser::host::ReportMaker report_maker;
std::string last_report;
browser::host::ResidentsHandler residents_handler;
std::string last_residents_answer;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* ondari_report_buffer(int size) {
    return size > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size))) : nullptr;
}

// Takes the buffers (any may be null) and frees them.
EMSCRIPTEN_KEEPALIVE const char* ondari_report_page(char* session_text, char* answer_text, char* players_text,
                                                    char* period_text) {
    const auto take = [](char* text) {
        std::string taken = text ? text : "";
        std::free(text);
        return taken;
    };
    const std::string session_log = take(session_text);
    const std::string answer_log = take(answer_text);
    const std::string players = take(players_text);
    const std::string period = take(period_text);
    if (!report_maker) return nullptr;
    try {
        last_report = report_maker({session_log, answer_log, players, period});
    } catch (...) {
        return nullptr;
    }
    return last_report.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ondari_residents_request(const char* command, const char* name, const char* other) {
    if (!residents_handler) return nullptr;
    try {
        last_residents_answer = residents_handler(command ? command : "", name ? name : "", other ? other : "");
    } catch (...) {
        return nullptr;
    }
    return last_residents_answer.c_str();
}

}  // extern "C"

namespace browser::host {

void on_page_hidden(std::function<void()> action) {
    if (!page_hidden_action) ondari_listen_for_page_hidden();
    page_hidden_action = std::move(action);
}

void expose_report(ReportMaker make_page) {
    report_maker = std::move(make_page);
    ondari_expose_report();
}

int rows_waiting_in_storage() { return ondari_rows_waiting_in_storage(); }

void expose_residents(ResidentsHandler handle) {
    residents_handler = std::move(handle);
    ondari_expose_residents();
}

void publish_page_texts(const std::string& json_text) { ondari_publish_page_texts(json_text.c_str()); }

void report_failure() { ondari_report_failure(); }

}  // namespace browser::host
