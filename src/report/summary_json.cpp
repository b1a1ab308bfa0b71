/*
 * Writes a Summary as one compact JSON text that can also sit inside an HTML script element.
 * summary_json walks the figures in a fixed order and drives a Writer, which appends to one string
 * and places the commas; strings go through json_string, which decodes them with next_code_point
 * and escapes where needed. The Writer does not check nesting: an open needs its matching close,
 * and a value inside a record needs its key first. Figures without a value come out as null.
 */
#include "report/summary_json.h"

#include <cstdio>

namespace report {

namespace {

// The code point starting at text[i] and its byte count; nothing valid gives
// U+FFFD for one byte.
std::pair<char32_t, std::size_t> next_code_point(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. A lower result is an overlong form and
    // is refused below: C0 80 decodes to 0, less than 0x80.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    // A failure uses up one byte, not the length the lead byte claimed, so a good character right
    // after a torn one is still read.
    if (i + length > text.size()) return {0xFFFD, 1};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Surrogate halves (D800 to DFFF) and values past 10FFFF are not valid in UTF-8 either.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
    return {cp, length};
}

void append_escape(std::string& out, unsigned unit) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", unit & 0xFFFF);
    out += text;
}

class Writer {
public:
    std::string out;

    void key(std::string_view name) {
        comma();
        out += json_string(name);
        out += ':';
        fresh_ = true;
    }
    void open(char c) {
        comma();
        out += c;
        fresh_ = true;
    }
    // A closed list or record is a finished value, so what follows it needs a comma. With fresh_
    // left true, an empty list would lose the comma after it.
    void close(char c) {
        out += c;
        fresh_ = false;
    }
    void value(long long v) {
        comma();
        out += std::to_string(v);
    }
    void value(std::string_view text) {
        comma();
        out += json_string(text);
    }
    void value(const std::optional<int>& v) {
        comma();
        out += v ? std::to_string(*v) : "null";
    }
    // Turns stored tenths into a JSON number of seconds: 37 gives 3.7.
    void tenths(const std::optional<int>& v) {
        comma();
        out += v ? std::to_string(*v / 10) + "." + std::to_string(*v % 10) : "null";
    }
    template <typename T>
    void member(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

private:
    // A comma before every value but the first of a list or record, and none after a key.
    void comma() {
        if (!fresh_ && !out.empty()) out += ',';
        fresh_ = false;
    }
    // True at the start and right after an opening bracket or a key, where the next item takes no
    // comma.
    bool fresh_ = true;
};

}  // namespace

std::string json_string(std::string_view utf8) {
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [cp, length] = next_code_point(utf8, i);
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x20 || cp == '<' || cp == '>' || cp == '&' || cp == 0x2028 || cp == 0x2029) {
            // Angle brackets and & are escaped so that text cannot act as markup in the page
            // around it; a JSON parser turns them back. U+2028 and U+2029 are line ends in older
            // JavaScript.
            append_escape(out, cp);
        } else if (cp == 0xFFFD && length == 1) {
            // Length 1 marks a bad byte, replaced here. A real U+FFFD is 3 bytes long and is
            // copied by the last branch.
            out += "\xEF\xBF\xBD";
        } else {
            out.append(utf8.substr(i, length));
        }
        i += length;
    }
    out += '"';
    return out;
}

std::string summary_json(const Summary& s) {
    Writer w;
    const std::vector<Term>& moods = s.vocabulary.moods;
    w.open('{');
    w.member("game", s.vocabulary.game_key);
    w.key("sessions");
    w.open('{');
    w.member("total", s.sessions);
    w.member("completed", s.completed);
    w.member("stopped", s.stopped);
    w.close('}');
    w.key("answers");
    w.open('{');
    w.member("total", s.answers);
    w.member("correct", s.correct);
    w.member("percent_correct", percent(s.correct, s.answers));
    w.close('}');
    w.member("seconds_played", s.seconds_played);

    w.key("per_session");
    w.open('[');
    for (const SessionFigure& f : s.per_session) {
        w.open('{');
        w.member("started_at", f.started_at);
        w.member("ended_at", f.ended_at);
        w.member("status", f.status);
        w.member("duration_seconds", f.duration_seconds);
        w.member("answers", f.answers);
        w.member("correct", f.correct);
        w.member("percent_correct", percent(f.correct, f.answers));
        w.member("highest_level", f.highest_level);
        w.close('}');
    }
    w.close(']');

    w.key("per_mood");
    w.open('[');
    for (std::size_t m = 0; m < moods.size(); ++m) {
        const MoodFigure& f = s.per_mood[m];
        w.open('{');
        w.member("mood", moods[m].key);
        w.member("label", moods[m].label);
        w.member("answers", f.answers);
        w.member("correct", f.correct);
        w.member("percent_correct", percent(f.correct, f.answers));
        w.key("median_seconds");
        w.tenths(f.median_tenths);
        w.close('}');
    }
    w.close(']');

    w.key("confusion");
    w.open('{');
    w.key("moods");
    w.open('[');
    for (const Term& t : moods) w.value(t.key);
    w.close(']');
    w.key("counts");
    w.open('[');
    // Rows stand for the mood shown and columns for the one chosen, both in the order of the moods
    // list just written, which a reader needs to name them.
    for (const auto& row : s.confusion) {
        w.open('[');
        for (long long count : row) w.value(count);
        w.close(']');
    }
    w.close(']');
    w.close('}');

    w.key("top_confusions");
    w.open('[');
    for (const Confusion& c : s.top_confusions) {
        w.open('{');
        w.member("shown", moods[c.shown].key);
        w.member("chosen", moods[c.chosen].key);
        w.member("count", c.count);
        w.close('}');
    }
    w.close(']');

    w.member("answer_rows", s.answer_rows);
    w.member("rows_skipped", static_cast<long long>(s.rows_skipped));
    w.close('}');
    return w.out;
}

}  // namespace report
