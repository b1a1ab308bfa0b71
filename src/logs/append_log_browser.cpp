#include <emscripten.h>

#include <cstdlib>
#include <iostream>

#include "logs/append_log.h"

// In the browser a log is no file: each row goes to the page's log store
// (web/log_store.js) as a record of its own, and the store builds the CSV
// text, header first, when it is asked for it. The store keeps the open
// session's row of each tab as well, and a visit after a tab that ended
// without closing its session turns that row into the session's row; rows
// that the browser's database cannot take wait in its journal.

/* closes_open_row: the row is the open session's, finished; it takes the open
   row's place under the same id. */
EM_JS(int, ondari_log_store_append, (const char* file, const char* header, const char* line, int closes_open_row), {
    try {
        var logs = (typeof window !== 'undefined') ? window.__ondariLogStore : undefined;
        if (!logs) return 0;
        return logs.append(UTF8ToString(file), UTF8ToString(header), UTF8ToString(line), !!closes_open_row) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

/* line 0: the tab has no open session any more. */
EM_JS(void, ondari_log_store_keep_open_row, (const char* file, const char* header, const char* line), {
    try {
        var logs = (typeof window !== 'undefined') ? window.__ondariLogStore : undefined;
        if (logs && logs.keepOpenRow) {
            logs.keepOpenRow(UTF8ToString(file), UTF8ToString(header), line ? UTF8ToString(line) : null);
        }
    } catch (e) {
    }
});

/* The log's rows the page holds now, as CSV text in a buffer of
   ondari_resident_text_buffer (support/resident_store_browser.cpp), which the
   caller frees; null without a store. */
EM_JS(char*, ondari_log_store_text, (const char* file), {
    try {
        var logs = (typeof window !== 'undefined') ? window.__ondariLogStore : undefined;
        var text = (logs && logs.storedText) ? String(logs.storedText(UTF8ToString(file))) : "";
        var size = lengthBytesUTF8(text) + 1;
        var at = _ondari_resident_text_buffer(size);
        if (at) stringToUTF8(text, at, size);
        return at;
    } catch (e) {
        return 0;
    }
});

namespace logs {

// The browser's store has no files to replace: no lock is needed.
AppendLog::AppendLog(std::string file_name, std::string header, LogPlace place, std::string what, std::string)
    : file_name_(std::move(file_name)),
      header_line_(std::move(header)),
      place_(std::move(place)),
      what_(std::move(what)),
      journal_(file_name_) {}

AppendLog::~AppendLog() = default;

std::filesystem::path AppendLog::path() const { return place_.dir / file_name_; }

bool AppendLog::prepare() { return true; }

namespace {

bool store_row(const std::string& file, const std::string& header, std::string_view line, bool closes_open_row,
               const std::string& what) {
    if (ondari_log_store_append(file.c_str(), header.c_str(), std::string(line).c_str(), closes_open_row ? 1 : 0) != 0) {
        return true;
    }
    std::cerr << "ondari: a row of the " << what << " " << file << " is lost: the page keeps no log" << std::endl;
    return false;
}

}  // namespace

bool AppendLog::append(std::string_view line) { return store_row(file_name_, header_line_, line, false, what_); }

void AppendLog::keep_open_row(std::string_view line, std::string_view) {
    ondari_log_store_keep_open_row(file_name_.c_str(), header_line_.c_str(), std::string(line).c_str());
}

bool AppendLog::finish_open_row(std::string_view line) {
    return store_row(file_name_, header_line_, line, true, what_);
}

// The store takes over what ended tabs left when the page loads, and tries
// its waiting rows again by itself.
void AppendLog::take_over_left_rows(const AmendOpenRow&) {}
void AppendLog::retry() {}

std::vector<std::string> AppendLog::texts() const {
    char* text = ondari_log_store_text(file_name_.c_str());
    if (text == nullptr) return {};
    std::vector<std::string> texts{std::string(text)};
    std::free(text);
    return texts;
}

}  // namespace logs
