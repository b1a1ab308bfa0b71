#include <emscripten.h>

#include <iostream>

#include "support/append_log.h"

// In the browser a log is no file: each row goes to the page's log store
// (web/log_store.js) as a record of its own, and the store builds the CSV
// text, header first, when it is asked for it.

EM_JS(int, ondari_log_store_append, (const char* file, const char* header, const char* line), {
    try {
        var logs = (typeof window !== 'undefined') ? window.__ondariLogStore : undefined;
        if (!logs) return 0;
        return logs.append(UTF8ToString(file), UTF8ToString(header), UTF8ToString(line)) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

namespace support {

// The browser's store has no files to replace: no lock is needed.
AppendLog::AppendLog(std::string file_name, std::string header, LogPlace place, std::string what, std::string)
    : file_name_(std::move(file_name)), header_line_(std::move(header)), place_(std::move(place)), what_(std::move(what)) {}

std::filesystem::path AppendLog::path() const { return place_.dir / file_name_; }

bool AppendLog::prepare() { return true; }

bool AppendLog::append(std::string_view line) {
    if (ondari_log_store_append(file_name_.c_str(), header_line_.c_str(), std::string(line).c_str()) != 0) return true;
    std::cerr << "ondari: a row of the " << what_ << " " << file_name_ << " is lost: the page keeps no log" << std::endl;
    return false;
}

}  // namespace support
