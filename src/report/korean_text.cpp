/*
 * Builds the report's Korean phrases from plain numbers, dates and words. The particle functions
 * share one path: final_consonant decodes the last UTF-8 syllable and particle picks the form from
 * it. The date functions build on one another, so a change to date_text also shows in time_text
 * and range_text.
 */
#include "report/korean_text.h"

#include <algorithm>
#include <cstdio>

namespace report {

namespace {

// The final consonant of the last syllable, 0 for none; nothing when the
// word does not end in a Hangul syllable.
std::optional<int> final_consonant(std::string_view word) {
    if (word.size() < 3) return std::nullopt;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(word[word.size() - 3 + k]); };
    // A Hangul syllable takes three UTF-8 bytes of the form 1110xxxx 10xxxxxx 10xxxxxx; decoding
    // other bytes this way would give a meaningless code point.
    if ((b(0) & 0xF0) != 0xE0 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return std::nullopt;
    const int cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (cp < 0xAC00 || cp > 0xD7A3) return std::nullopt;
    // Syllables come in runs of 28, one per final consonant with "none" first: 한 is U+D55C, 10588
    // past the start, and 10588 % 28 = 4, so it has one; 가 gives 0.
    return (cp - 0xAC00) % 28;
}

std::string particle(std::string_view word, const char* after_consonant, const char* after_vowel) {
    const auto final = final_consonant(word);
    // Nothing and 0 differ here: nothing means the ending is unknown and both forms are written, 0
    // means it ends in a vowel.
    if (!final) return std::string(after_consonant) + "(" + after_vowel + ")";
    return *final == 0 ? after_vowel : after_consonant;
}

std::string two_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

}  // namespace

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte leaves Korean text whole, since no byte of a multi-byte UTF-8 character
    // equals one of these ASCII marks.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string duration_text(long long seconds) {
    // A session row may carry a negative duration; it is worded as 0초.
    seconds = std::max(0LL, seconds);
    const long long h = seconds / 3600, m = seconds % 3600 / 60, sec = seconds % 60;
    // From an hour up the seconds are dropped, not rounded: 11159 gives 3시간 5분.
    if (h > 0) return number_text(h) + "시간 " + std::to_string(m) + "분";
    if (m > 0) return std::to_string(m) + "분 " + std::to_string(sec) + "초";
    return std::to_string(sec) + "초";
}

// Needs a value of 0 or more, as the quotient and the remainder would each carry a minus sign.
std::string tenths_text(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "초"; }

std::string number_text(long long count) {
    const auto magnitude = static_cast<unsigned long long>(count);
    // Negating in unsigned arithmetic avoids the overflow that the lowest long long would cause.
    const std::string digits = std::to_string(count < 0 ? 0ULL - magnitude : magnitude);
    std::string text = count < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 144574 at i = 3, with 3
        // left. The test on i keeps one from leading the number.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string percent_text(std::optional<int> percent) { return percent ? std::to_string(*percent) + "%" : "—"; }

std::string date_text(Date date) {
    return std::to_string(date.year) + "년 " + std::to_string(date.month) + "월 " + std::to_string(date.day) + "일";
}

std::string time_text(const LocalTime& time) {
    return date_text(time.date) + " " + std::to_string(time.hour) + ":" + two_digits(time.minute);
}

std::string month_text(Date date) { return std::to_string(date.year) + "년 " + std::to_string(date.month) + "월"; }

std::string range_text(DateRange range) {
    if (range.from == range.to) return date_text(range.from);
    std::string to;
    // The end repeats only the units from the largest one that differs downwards. Years are
    // compared first, since the same month of two years would otherwise look like one month.
    if (range.from.year != range.to.year) {
        to = date_text(range.to);
    } else if (range.from.month != range.to.month) {
        to = std::to_string(range.to.month) + "월 " + std::to_string(range.to.day) + "일";
    } else {
        to = std::to_string(range.to.day) + "일";
    }
    return date_text(range.from) + " ~ " + to;
}

std::string week_label(Date date) { return std::to_string(date.month) + "." + std::to_string(date.day); }

std::string month_label(Date date) { return std::to_string(date.month) + "월"; }

std::string_view period_title(PeriodChoice choice) {
    switch (choice) {
        case PeriodChoice::this_month: return "이번 달";
        case PeriodChoice::last_month: return "지난 달";
        // Breaking out shares the final return with any value outside the enumerators, so a title
        // comes back in every case.
        case PeriodChoice::all: break;
    }
    return "전체 기간";
}

std::string object_particle(std::string_view word) { return particle(word, "을", "를"); }
std::string topic_particle(std::string_view word) { return particle(word, "은", "는"); }
std::string with_particle(std::string_view word) { return particle(word, "과", "와"); }

std::string change_words(int points) {
    // The word carries the direction, so the number loses its sign: -3 becomes 3%포인트 내려감.
    if (points == 0) return "같음";
    return std::to_string(points > 0 ? points : -points) + "%포인트 " + (points > 0 ? "올라감" : "내려감");
}

}  // namespace report
