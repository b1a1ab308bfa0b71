/*
 * Parses a JSON text by recursive descent into a tree of Json values, or gives nothing when the
 * text breaks the grammar. The methods share one cursor, pos_: a token method starts on its first
 * character and, on success, leaves the cursor just past its last. value picks the branch from a
 * single character, and array and object call back into it one level deeper. A false goes straight
 * up to parse without moving the cursor back, because the reader is dropped there. printable_ascii
 * works on its own, on raw text.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A strict JSON reader (RFC 8259) for checking what the game writes: no
// trailing commas, no leading zeros, no raw control characters in strings,
// surrogates only in pairs. Whole numbers stay integers, others are doubles.
namespace fuzz {

struct Json {
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;
    // A fresh Json holds null, since nullptr_t is the first alternative. Object is a list of
    // pairs, so members keep the order of the text and a repeated key stays as a second entry.
    std::variant<std::nullptr_t, bool, long long, double, std::string, Array, Object> value;
};

class JsonReader {
public:
    // The one value the text holds, or nothing when it is not valid JSON.
    static std::optional<Json> parse(std::string_view text) {
        JsonReader r(text);
        Json out;
        if (!r.value(out, 0)) return std::nullopt;
        r.space();
        // Only whitespace may follow the value. For "1 2" the cursor stops at 2 while the size is
        // 3, so the text is refused.
        if (r.pos_ != text.size()) return std::nullopt;
        return out;
    }

private:
    explicit JsonReader(std::string_view text) : s_(text) {}

    // Bounds the recursion so that deep nesting cannot use up the stack. The outermost value has
    // depth 0, so 201 nested empty arrays pass and the 202nd is refused.
    static constexpr int MAX_DEPTH = 200;

    bool at_end() const { return pos_ >= s_.size(); }
    // The end of the text reads as NUL, which starts no token, so most callers need no bounds
    // test. Inside a string a NUL would be ambiguous, which is why string asks at_end itself.
    char peek() const { return at_end() ? '\0' : s_[pos_]; }
    void space() {
        while (!at_end() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    bool literal(std::string_view word) {
        // substr cuts the piece short near the end, so a partial word such as "nul" compares
        // unequal. What follows the word is left to the caller: in "nullx" the x is refused there.
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    bool value(Json& out, int depth) {
        if (depth > MAX_DEPTH) return false;
        space();
        const char c = peek();
        // The comma expression stores the value and yields true, and it runs only once the word
        // has matched.
        if (c == 'n') return literal("null") && (out.value = nullptr, true);
        if (c == 't') return literal("true") && (out.value = true, true);
        if (c == 'f') return literal("false") && (out.value = false, true);
        if (c == '"') {
            std::string text;
            if (!string(text)) return false;
            out.value = std::move(text);
            return true;
        }
        if (c == '[') return array(out, depth);
        if (c == '{') return object(out, depth);
        return number(out);
    }

    bool array(Json& out, int depth) {
        ++pos_;
        Json::Array items;
        space();
        // The empty array is handled before the loop because the loop demands a value after each
        // comma. In "[1,]" value meets the bracket, number refuses it, and the whole parse fails.
        if (peek() == ']') {
            ++pos_;
            out.value = std::move(items);
            return true;
        }
        while (true) {
            Json item;
            if (!value(item, depth + 1)) return false;
            items.push_back(std::move(item));
            space();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() != ']') return false;
            ++pos_;
            out.value = std::move(items);
            return true;
        }
    }

    bool object(Json& out, int depth) {
        ++pos_;
        Json::Object members;
        space();
        if (peek() == '}') {
            ++pos_;
            out.value = std::move(members);
            return true;
        }
        while (true) {
            space();
            std::string key;
            // The quote is tested first because string steps over its opening character without
            // looking at it.
            if (peek() != '"' || !string(key)) return false;
            space();
            if (peek() != ':') return false;
            ++pos_;
            Json item;
            if (!value(item, depth + 1)) return false;
            members.emplace_back(std::move(key), std::move(item));
            space();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() != '}') return false;
            ++pos_;
            out.value = std::move(members);
            return true;
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Walks the grammar first and converts afterwards. After a leading 0 no more digits are taken,
    // so "01" reads as 0 and leaves the 1 for the caller to refuse.
    bool number(Json& out) {
        const std::size_t start = pos_;
        bool whole = true;
        if (peek() == '-') ++pos_;
        if (peek() == '0') {
            ++pos_;
        } else if (digit(peek()) && peek() != '0') {
            while (digit(peek())) ++pos_;
        } else {
            // Any character that starts no JSON value ends here too, since value sends everything
            // it does not recognise to number.
            return false;
        }
        if (peek() == '.') {
            whole = false;
            ++pos_;
            if (!digit(peek())) return false;
            while (digit(peek())) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            whole = false;
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!digit(peek())) return false;
            while (digit(peek())) ++pos_;
        }
        const std::string text(s_.substr(start, pos_ - start));
        if (whole) {
            long long v = 0;
            // A whole number outside the range of long long is refused, not turned into a double:
            // 9223372036854775807 passes and 9223372036854775808 does not.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (error != std::errc() || end != text.data() + text.size()) return false;
            out.value = v;
        } else {
            // strtod needs a terminated string, which is why the token was copied out of the view.
            // A fraction or exponent makes a double even for a whole value, as in 1e2.
            out.value = std::strtod(text.c_str(), nullptr);
        }
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool unit(std::uint32_t& u) {
        if (s_.substr(pos_, 2) != "\\u" || pos_ + 6 > s_.size()) return false;
        u = 0;
        for (std::size_t i = pos_ + 2; i < pos_ + 6; ++i) {
            const int h = hex(s_[i]);
            if (h < 0) return false;
            u = u * 16 + static_cast<std::uint32_t>(h);
        }
        pos_ += 6;
        return true;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate, which string ensures. 0x20AC takes
    // the three-byte branch and becomes E2 82 AC.
    static void put_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A string token to UTF-8. Raw bytes from 0x80 up are taken as they
    // are; the callers check separately that the text is ASCII.
    bool string(std::string& out) {
        ++pos_;
        while (true) {
            if (at_end()) return false;
            const char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            const char e = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
            if (e == 'u') {
                std::uint32_t u = 0;
                if (!unit(u)) return false;
                if (u >= 0xDC00 && u <= 0xDFFF) return false;  // a low half alone
                if (u >= 0xD800 && u <= 0xDBFF) {
                    std::uint32_t low = 0;
                    // The low half must follow at once as a second escape. D83D with DE00 gives
                    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                }
                put_utf8(out, u);
                continue;
            }
            // After a lone backslash at the end this puts the cursor one past the size, but e is
            // then NUL and the default case returns before anything is read.
            pos_ += 2;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;
            }
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// Printable ASCII only: one line, nothing from 0x7F up.
inline bool printable_ascii(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Tabs and line breaks fail as well, and an empty text passes.
        if (u < 0x20 || u > 0x7E) return false;
    }
    return true;
}

}  // namespace fuzz
