/*
 * Fetches a log's CSV text from the page's store, looked up by the file name alone without its
 * folders. A missing store, an empty text or a thrown error comes back as null, which becomes an
 * empty string.
 */
#include <emscripten.h>

#include <cstdlib>

#include "support/log_text.h"

// The page's log store builds a log's CSV text when asked (web/log_store.js).
EM_JS(char*, ondari_log_store_text, (const char* file), {
    try {
        var logs = (typeof window !== 'undefined') ? window.__ondariLogStore : undefined;
        var text = logs && logs.csvText ? logs.csvText(UTF8ToString(file)) : '';
        if (typeof text !== 'string' || text === '') return 0;
        // One byte more than the text, for the closing NUL.
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

namespace support {

std::string stored_log_text(const std::filesystem::path& path) {
    char* text = ondari_log_store_text(path.filename().string().c_str());
    if (!text) return {};
    std::string out(text);
    // The script took this buffer with _malloc, so it is freed here once copied.
    std::free(text);
    return out;
}

}  // namespace support
