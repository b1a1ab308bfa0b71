#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <functional>
#include <utility>

#include "browser/browser_host.h"
#include "browser/page_object_web.h"

// The browser's frame loop: one frame per display refresh while the game
// moves, none while it rests, woken by what the game reads or the page asks.
// (No // comments inside EM_JS bodies: they are joined into one line.)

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

EM_JS(void, ondari_wake, (), {
    if (Module['ondariWake']) Module['ondariWake']();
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

namespace browser::host {

namespace {

struct FrameLoop {
    std::function<AfterFrame(double)> frame;
    // The first frame made the game and gave the page its state.
    bool started = false;
};

// The loop while it rests: no refresh is asked for until it is woken.
FrameLoop* resting_loop = nullptr;

// The project's page wakes a resting loop when it queues an action; a page
// that only keeps the bridge's contract does not, and a script of its own (a
// staff remote, a kiosk timer) may queue one with no key or pointer event.
// So while the loop rests, this timer asks the page for an action as often
// as this, and a frame runs it at the next refresh. A call into the page and
// nothing more: the idle cost stays that of a blank page.
constexpr double REST_ASK_MS = 200;
long rest_timer = 0;

void ask_page_at_rest(void*) {
    if (resting_loop == nullptr || ondari_frames_held()) return;
    if (take_page_action_for_next_frame()) ondari_wake();
}

void stop_rest_timer() {
    if (rest_timer != 0) emscripten_clear_interval(std::exchange(rest_timer, 0));
}

EM_BOOL rest(FrameLoop* loop) {
    resting_loop = loop;
    ondari_note_frames_resting();
    if (rest_timer == 0) rest_timer = emscripten_set_interval(ask_page_at_rest, REST_ASK_MS, nullptr);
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
    stop_rest_timer();
    delete loop;
    return EM_FALSE;
}

}  // namespace

void run_frames(std::function<AfterFrame(double refresh_ms)> frame) {
    ondari_listen_for_wake();
    emscripten_request_animation_frame_loop(run_one_frame, new FrameLoop{std::move(frame)});
}

}  // namespace browser::host

// Called by Module.ondariWake() when the loop rests.
extern "C" EMSCRIPTEN_KEEPALIVE void ondari_wake_frames() {
    browser::host::stop_rest_timer();
    if (browser::host::FrameLoop* loop = std::exchange(browser::host::resting_loop, nullptr)) {
        emscripten_request_animation_frame_loop(browser::host::run_one_frame, loop);
    }
}
