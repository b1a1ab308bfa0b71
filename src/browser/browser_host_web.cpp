#include <emscripten.h>

#include <array>
#include <memory>
#include <utility>

#include "browser/browser_host.h"
#include "browser/web_dom_overlay.h"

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

/* IDBFS on dir, then load it; *ready becomes 1 when the load is over,
   whether it worked or not. Without IndexedDB (some private windows, Node)
   the logs stay in memory for the visit. */
EM_JS(void, ondari_mount_log_storage, (const char* dir_text, int* ready), {
    var dir = UTF8ToString(dir_text);
    var done = function() { HEAP32[ready >> 2] = 1; };
    try {
        try {
            FS.mkdirTree(dir);
        } catch (e) {
        }
        if (typeof indexedDB === 'undefined' || !indexedDB) {
            done();
            return;
        }
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(true, function(err) { done(); });
    } catch (e) {
        done();
    }
});

EM_JS(void, ondari_persist_logs, (), {
    try {
        FS.syncfs(false, function(err) {});
    } catch (e) {
    }
});

EM_JS(void, ondari_expose_session_log, (const char* file_text), {
    var file = UTF8ToString(file_text);
    Module['ondariReadSessionLog'] = function() {
        try {
            return FS.readFile(file, {encoding: 'utf8'});
        } catch (e) {
            return "";
        }
    };
});

namespace game {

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

namespace browser_host {

namespace {

int log_storage_loaded = 0;

struct FrameLoop {
    std::function<bool()> frame;
};

void run_one_frame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    delete loop;
}

}  // namespace

void start_log_storage(const std::filesystem::path& log_dir) {
    log_storage_loaded = 0;
    ondari_mount_log_storage(log_dir.string().c_str(), &log_storage_loaded);
}

bool log_storage_ready() { return log_storage_loaded != 0; }

void persist_logs() { ondari_persist_logs(); }

void expose_session_log(const std::filesystem::path& log_file) {
    ondari_expose_session_log(log_file.string().c_str());
}

void run_frames(std::function<bool()> frame) {
    // fps 0: one frame per requestAnimationFrame; the call unwinds instead of returning.
    emscripten_set_main_loop_arg(run_one_frame, new FrameLoop{std::move(frame)}, 0, 1);
}

}  // namespace browser_host

}  // namespace game
