// wrap_text with a measure of 10 px a byte: words are never lost, split or
// reordered, lines hold single spaces between words, and only a line that
// is one word may be wider than the width asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "ui/widgets.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_space(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

// Input: a 32-bit width (any value, negative too), then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int max_width = in.raw<std::int32_t>();
    const std::string_view text = in.rest();
    const ui::TextMeasure measure = [](std::string_view s) {
        return static_cast<int>(s.size() > 100'000'000 ? 1'000'000'000 : s.size() * 10);
    };

    const std::vector<std::string> lines = ui::wrap_text(text, measure, max_width);
    FUZZ_CHECK(!lines.empty());

    const std::vector<std::string_view> words = words_of(text);
    std::vector<std::string_view> wrapped;
    for (const std::string& line : lines) {
        const std::vector<std::string_view> line_words = words_of(line);
        std::string joined;
        for (std::size_t i = 0; i < line_words.size(); ++i) joined += (i ? " " : "") + std::string(line_words[i]);
        FUZZ_CHECK(joined == line);  // no stray spaces, one between words
        FUZZ_CHECK(line_words.size() <= 1 || measure(line) <= max_width);
        FUZZ_CHECK(!line_words.empty() || lines.size() == 1);  // an empty line only for a blank text
        wrapped.insert(wrapped.end(), line_words.begin(), line_words.end());
    }
    FUZZ_CHECK(wrapped == words);
    return 0;
}
