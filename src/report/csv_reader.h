#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>

// CSV read back in pieces, for logs too large to hold at once: whole lines
// out of chunks of a file, and the fields of one line without copying them.
namespace report {

// Cuts the bytes of one file, handed over in chunks of any size, into lines
// (CR LF or LF, without the line end). The file's last line must end too: a
// line without its line end was torn off mid-write and is not a line.
class LineSplitter {
public:
    // A longer line is no row of these files: it is skipped, and never held
    // whole, however long it runs.
    static constexpr std::size_t MAX_LINE_BYTES = 1 << 20;

    // Calls on_line(line) for every line that the bytes so far complete.
    template <typename OnLine>
    void feed(std::string_view bytes, OnLine&& on_line);
    // The file ended; true when it ended with a torn line, which is dropped.
    bool finish();
    // The lines longer than MAX_LINE_BYTES skipped since the last call.
    std::size_t take_overlong() { return std::exchange(overlong_, 0); }

private:
    void drop_byte_order_mark(std::string_view& line);
    void skip_overlong();
    std::string carry_;  // the start of a line that the next chunk ends
    bool at_file_start_ = true;
    bool skipping_ = false;  // inside an overlong line, up to its line end
    std::size_t overlong_ = 0;
};

// The fields of one line. A field in double quotes may hold commas and
// doubled quotes; the others are views into the line itself, so they live
// as long as the line does (and until the next split).
class CsvFields {
public:
    // False when a quote does not close, or stands inside a bare field.
    bool split(std::string_view line);
    std::size_t size() const { return fields_.size(); }
    std::string_view operator[](std::size_t i) const { return fields_[i]; }

private:
    std::vector<std::string_view> fields_;
    std::string unquoted_;  // quoted fields without their quotes
};

template <typename OnLine>
void LineSplitter::feed(std::string_view bytes, OnLine&& on_line) {
    const auto emit = [&](std::string_view line) {
        if (at_file_start_) drop_byte_order_mark(line);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MAX_LINE_BYTES) {
            overlong_ += 1;
            return;
        }
        on_line(line);
    };
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (skipping_) {
            if (end == std::string_view::npos) return;
            skipping_ = false;
        } else if (end == std::string_view::npos) {
            // Room for the line and its CR.
            if (carry_.size() + bytes.size() > MAX_LINE_BYTES + 1) return skip_overlong();
            carry_.append(bytes);
            return;
        } else if (carry_.empty()) {
            emit(bytes.substr(0, end));
        } else if (carry_.size() + end > MAX_LINE_BYTES + 1) {
            skip_overlong();
            skipping_ = false;
        } else {
            carry_.append(bytes.substr(0, end));
            const std::string line = std::move(carry_);
            carry_.clear();
            emit(line);
        }
        bytes.remove_prefix(end + 1);
    }
}

}  // namespace report
