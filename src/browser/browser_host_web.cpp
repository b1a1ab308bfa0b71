#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "browser/browser_host.h"
#include "browser/page_bridge.h"

// The page's bridge object window.__veltGameUi, looked up afresh by every
// call; a missing object or a throwing call counts as nothing. (No // comments
// inside EM_JS bodies: they are joined into one line.)

EM_JS(int, ondari_page_present, (), {
    try {
        var ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
        return (ui === undefined || ui === null) ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

/* 1 or 0 when the page answers true or false (the focus is to be visible
   or not), -1 for any other answer, no page or a failing call. */
EM_JS(int, ondari_page_focus_canvas, (), {
    try {
        var ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
        if (ui === undefined || ui === null) return -1;
        var answer = ui.focusCanvas();
        return answer === true ? 1 : (answer === false ? 0 : -1);
    } catch (e) {
        return -1;
    }
});

/* The waiting action as UTF-8 in out, with its byte count; -1 for none
   (undefined, null, '', false, 0, a failing call or an unprintable value).
   Long answers are cut short: no action name is that long. */
EM_JS(int, ondari_page_consume_action, (char* out, int out_size), {
    var ui;
    try {
        ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
    } catch (e) {
        return -1;
    }
    if (ui === undefined || ui === null) return -1;
    var answer;
    try {
        answer = ui.consumeAction();
    } catch (e) {
        return -1;
    }
    if (answer === undefined || answer === null || answer === "" || answer === false) return -1;
    if (typeof answer === 'number' && answer === 0) return -1;
    var text;
    if (typeof answer === 'string') {
        text = answer;
    } else {
        try {
            text = String(answer);
        } catch (e) {
            return -1;
        }
    }
    if (typeof text !== 'string') return -1;
    if (text.length > 64) text = text.slice(0, 64);
    return stringToUTF8(text, out, out_size);
});

EM_JS(void, ondari_page_set_state, (const char* text), {
    try {
        var ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
        if (ui !== undefined && ui !== null) ui.setState(UTF8ToString(text));
    } catch (e) {
    }
});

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

/* Module.ondariWake() ends a rest of the frame loop; every event that the
   game reads, or that can change what it shows, calls it first (capture
   phase on the window, ahead of the game's own handlers). While the loop
   runs, it is a test of one flag. While the page holds the game
   (Module.ondariHeld, set by the page while its turn-sideways message
   shows) nothing wakes it: the page wakes it when it lets go. Listening
   starts once and ends with the loop. */
EM_JS(void, ondari_listen_for_wake, (), {
    if (Module['ondariWake']) return;
    var wake = function() {
        if (!Module['ondariFramesResting'] || Module['ondariHeld']) return;
        Module['ondariFramesResting'] = false;
        try {
            Module['_ondari_wake_frames']();
        } catch (e) {
        }
    };
    var events = ['keydown', 'keyup', 'pointerdown', 'pointerup', 'pointercancel', 'mousedown', 'mouseup',
                  'touchstart', 'touchend', 'touchcancel', 'wheel', 'resize', 'orientationchange', 'focus',
                  'blur', 'pagehide', 'pageshow'];
    var options = { capture: true, passive: true };
    for (var i = 0; i < events.length; i++) window.addEventListener(events[i], wake, options);
    document.addEventListener('visibilitychange', wake, options);
    Module['ondariWake'] = wake;
    Module['ondariStopWaking'] = function() {
        for (var i = 0; i < events.length; i++) window.removeEventListener(events[i], wake, options);
        document.removeEventListener('visibilitychange', wake, options);
        Module['ondariFramesResting'] = false;
        delete Module['ondariWake'];
        delete Module['ondariStopWaking'];
    };
});

EM_JS(void, ondari_stop_listening_for_wake, (), {
    if (Module['ondariStopWaking']) Module['ondariStopWaking']();
});

EM_JS(void, ondari_note_frames_resting, (), {
    Module['ondariFramesResting'] = true;
});

EM_JS(int, ondari_frames_held, (), {
    return Module['ondariHeld'] ? 1 : 0;
});

/* The faces' package: faces.js (emscripten's file packager made it) fetches
   faces.data and puts its files into the file system, holding a run
   dependency for each until it has; the count's return to none is their
   arrival. Module.ondariPicturesArrived tells the page's tests. */
EM_JS(void, ondari_fetch_pictures, (), {
    if (Module['ondariPicturesAsked']) return;
    Module['ondariPicturesAsked'] = true;
    Module['monitorRunDependencies'] = function(left) {
        if (left !== 0) return;
        delete Module['monitorRunDependencies'];
        Module['ondariPicturesArrived'] = true;
        try {
            Module['_ondari_pictures_arrived']();
        } catch (e) {
        }
        if (Module['ondariWake']) Module['ondariWake']();
    };
    var script = document.createElement('script');
    script.src = 'faces.js';
    document.body.appendChild(script);
});

namespace browser::host {
namespace {
std::function<void()> page_hidden_action;
std::function<void()> pictures_arrived_action;
}  // namespace
}  // namespace browser::host

extern "C" EMSCRIPTEN_KEEPALIVE void ondari_page_hidden() {
    try {
        if (browser::host::page_hidden_action) browser::host::page_hidden_action();
    } catch (...) {
        // The page goes away all the same.
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void ondari_pictures_arrived() {
    try {
        if (browser::host::pictures_arrived_action) browser::host::pictures_arrived_action();
    } catch (...) {
        // The faces are in the file system all the same.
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

/* The page parses it when it first needs it. */
EM_JS(void, ondari_publish_page_texts, (const char* text), {
    Module['ondariPageTexts'] = UTF8ToString(text);
});

namespace {

browser::host::ReportMaker report_maker;
std::string last_report;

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

}  // extern "C"

namespace browser {

namespace {

class Page : public PageObject {
public:
    PageAnswer focusCanvas() override {
        const int visible = ondari_page_focus_canvas();
        if (visible < 0) return std::monostate{};
        return visible == 1;
    }
    PageAnswer consumeAction() override {
        std::array<char, 256> text{};
        const int length = ondari_page_consume_action(text.data(), static_cast<int>(text.size()));
        if (length < 0) return std::monostate{};
        return std::string(text.data(), static_cast<std::size_t>(length));
    }
    void setState(const std::string& text) override { ondari_page_set_state(text.c_str()); }
};

class BrowserPage : public PageUi {
public:
    std::shared_ptr<PageObject> lookup() override { return ondari_page_present() ? page_ : nullptr; }

private:
    std::shared_ptr<PageObject> page_ = std::make_shared<Page>();
};

}  // namespace

std::shared_ptr<PageUi> browser_page_ui() { return std::make_shared<BrowserPage>(); }

namespace host {

namespace {

struct FrameLoop {
    std::function<AfterFrame(double)> frame;
    // The first frame made the game and gave the page its state.
    bool started = false;
};

// The loop while it rests: no refresh is asked for until it is woken.
FrameLoop* resting_loop = nullptr;

EM_BOOL rest(FrameLoop* loop) {
    resting_loop = loop;
    ondari_note_frames_resting();
    return EM_FALSE;
}

// One call per requestAnimationFrame, with the refresh's own time stamp.
EM_BOOL run_one_frame(double refresh_ms, void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    // A held game runs no frame: whatever counts in frames (the answer's
    // message) stands still until the page lets go. The first frame runs
    // anyway, so a page opened upright has the game ready behind its message.
    if (loop->started && ondari_frames_held()) return rest(loop);
    loop->started = true;
    switch (loop->frame(refresh_ms)) {
        case AfterFrame::next_refresh:
            return EM_TRUE;
        case AfterFrame::rest:
            return rest(loop);
        case AfterFrame::stop:
            break;
    }
    ondari_stop_listening_for_wake();
    delete loop;
    return EM_FALSE;
}

}  // namespace

void on_page_hidden(std::function<void()> action) {
    if (!page_hidden_action) ondari_listen_for_page_hidden();
    page_hidden_action = std::move(action);
}

void expose_report(ReportMaker make_page) {
    report_maker = std::move(make_page);
    ondari_expose_report();
}

void publish_page_texts(const std::string& json_text) { ondari_publish_page_texts(json_text.c_str()); }

void fetch_pictures(std::function<void()> arrived) {
    pictures_arrived_action = std::move(arrived);
    ondari_fetch_pictures();
}

void run_frames(std::function<AfterFrame(double refresh_ms)> frame) {
    ondari_listen_for_wake();
    emscripten_request_animation_frame_loop(run_one_frame, new FrameLoop{std::move(frame)});
}

}  // namespace host

}  // namespace browser

// Called by Module.ondariWake() when the loop rests.
extern "C" EMSCRIPTEN_KEEPALIVE void ondari_wake_frames() {
    if (browser::host::FrameLoop* loop = std::exchange(browser::host::resting_loop, nullptr)) {
        emscripten_request_animation_frame_loop(browser::host::run_one_frame, loop);
    }
}
