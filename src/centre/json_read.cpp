/*
 * Reads a JSON text into a formats::JsonValue, or gives nothing at all when any part of it is
 * malformed. A Reader walks the text once by recursive descent: _value picks the reading method by
 * the first character, and records and lists call _value again for what they hold. The json_
 * functions then fetch single members by key, with a fallback in place of an error.
 */
#include "centre/json_read.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace centre {

namespace {

// Deep enough for any answer of the centre, shallow enough for the stack.
constexpr int MAX_DEPTH = 32;

// All methods share the one position at_, which does not go back. A failure is handed up through
// every caller and ends the whole read, so nothing has to be undone. It holds a view, so the text
// has to outlive the Reader.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<formats::JsonValue> document() {
        std::optional<formats::JsonValue> value = _value(0);
        _space();
        // Anything but white space after the value makes the whole text invalid, as in {} x.
        if (at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    void _space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips white space even when the character is not there, which does no harm between tokens.
    bool _take(char c) {
        _space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool _word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<formats::JsonValue> _value(int depth) {
        // The outermost value has depth 0, so 33 lists inside one another still pass and a value
        // within the 33rd is refused.
        if (depth > MAX_DEPTH) return std::nullopt;
        _space();
        if (at_ >= text_.size()) return std::nullopt;
        const char c = text_[at_];
        if (c == '{') return _record(depth);
        if (c == '[') return _list(depth);
        if (c == '"') {
            std::optional<std::string> s = _string();
            if (!s) return std::nullopt;
            return formats::JsonValue(std::move(*s));
        }
        // What follows the word is not looked at here: in truex the x stays unread and fails at
        // the caller, which expects a comma, a closing bracket or the end.
        if (_word("true")) return formats::JsonValue(true);
        if (_word("false")) return formats::JsonValue(false);
        if (_word("null")) return formats::JsonValue(nullptr);
        // Any other character ends up here too, and fails because no number can be read from it.
        return _number();
    }

    std::optional<formats::JsonValue> _record(int depth) {
        // _value only looked at the opening brace; this steps over it.
        ++at_;
        formats::JsonValue record = formats::JsonValue::object();
        if (_take('}')) return record;
        // After each comma another member has to come, so {"a":1,} fails at the missing key.
        do {
            _space();
            std::optional<std::string> key = _string();
            if (!key || !_take(':')) return std::nullopt;
            std::optional<formats::JsonValue> value = _value(depth + 1);
            if (!value) return std::nullopt;
            record.add(std::move(*key), std::move(*value));
        } while (_take(','));
        if (!_take('}')) return std::nullopt;
        return record;
    }

    // Built like _record. In [1,] the value after the comma is missing, and _number refuses the
    // closing bracket.
    std::optional<formats::JsonValue> _list(int depth) {
        ++at_;
        formats::JsonValue list = formats::JsonValue::array();
        if (_take(']')) return list;
        do {
            std::optional<formats::JsonValue> value = _value(depth + 1);
            if (!value) return std::nullopt;
            list.push(std::move(*value));
        } while (_take(','));
        if (!_take(']')) return std::nullopt;
        return list;
    }

    // First takes every character that can belong to a number, then lets from_chars judge the
    // stretch, which has to use all of it: 1-2 is taken whole and refused because the conversion
    // stops at the minus. 12 becomes a long long, 1.5 and 1e3 become doubles.
    std::optional<formats::JsonValue> _number() {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        bool whole = true;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '.' || c == 'e' || c == 'E' || c == '+' || (c == '-' && at_ > start)) {
                whole = false;
            } else if (c < '0' || c > '9') {
                break;
            }
            ++at_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (whole) {
            long long value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            // A whole number too large for long long, such as 9223372036854775808, falls through
            // and is kept as a double, with the loss of precision that brings.
            if (error == std::errc() && end == last) return formats::JsonValue(value);
        }
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) return std::nullopt;
        return formats::JsonValue(value);
    }

    // Exactly four hex digits. from_chars stops at the first other character, so 12G4 is caught by
    // the check of its end.
    std::optional<std::uint32_t> _hex4() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, value, 16);
        if (error != std::errc() || end != text_.data() + at_ + 4) return std::nullopt;
        at_ += 4;
        return value;
    }

    // Writes a code point as one to four bytes of UTF-8, six bits in each byte after the first.
    // D45C becomes ED 91 9C. The caller has already turned away lone halves, and a joined pair is
    // at most 10FFFF, so four bytes are enough.
    static void _utf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::optional<std::string> _string() {
        if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
        ++at_;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            // Control characters have to be escaped within a string. The cast matters where char
            // is signed: the bytes of UTF-8 text would be negative there and be refused as well.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char e = text_[at_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::optional<std::uint32_t> code = _hex4();
                    if (!code) return std::nullopt;
                    // A pair of UTF-16 halves is one character; a half alone is none.
                    if (*code >= 0xD800 && *code < 0xDC00) {
                        if (!_word("\\u")) return std::nullopt;
                        const std::optional<std::uint32_t> low = _hex4();
                        if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
                        // Each half carries ten bits. For D83D DE00 that is 3D shifted to F400,
                        // plus 200, plus 10000, which makes 1F600.
                        code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (*code >= 0xDC00 && *code < 0xE000) {
                        return std::nullopt;
                    }
                    _utf8(out, *code);
                    break;
                }
                default: return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<formats::JsonValue> read_json(std::string_view text) { return Reader(text).document(); }

// A member that is absent and one of another type both give the fallback. The result is a view
// into the record or of the fallback, so it must not be used after either is gone.
std::string_view json_text(const formats::JsonValue& record, std::string_view key, std::string_view fallback) {
    const formats::JsonValue* value = record.find(key);
    const auto* text = value ? std::get_if<std::string>(&value->storage()) : nullptr;
    return text ? std::string_view(*text) : fallback;
}

// Takes only what was read as a whole number: 3.0 is stored as a double and gives the fallback.
long long json_integer(const formats::JsonValue& record, std::string_view key, long long fallback) {
    const formats::JsonValue* value = record.find(key);
    const auto* number = value ? std::get_if<long long>(&value->storage()) : nullptr;
    return number ? *number : fallback;
}

// Takes only true and false; neither 1 nor the text "true" is converted.
bool json_bool(const formats::JsonValue& record, std::string_view key, bool fallback) {
    const formats::JsonValue* value = record.find(key);
    const auto* flag = value ? std::get_if<bool>(&value->storage()) : nullptr;
    return flag ? *flag : fallback;
}

}  // namespace centre
