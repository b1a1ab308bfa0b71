// The one JSON writer of the page's state record and the staff report's
// summary: string escapes, numbers, containers, and the two styles.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "formats/json_value.h"
#include "formats/json_writer.h"

namespace {

using formats::JsonValue;

std::string json_string(std::string_view s) {
    std::string out;
    formats::append_json_string(out, s);
    return out;
}

TEST(JsonText, StringEscapes) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"plain / slash", R"("plain / slash")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"단계 1", R"("\ub2e8\uacc4 1")"},
        {"메인으로", R"("\uba54\uc778\uc73c\ub85c")"},
        {"é", R"("\u00e9")"},
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},  // U+1F600, above the BMP
        {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},  // U+10FFFF, the last code point
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(json_string(c.input), c.expected);
    }
}

TEST(JsonText, InvalidUtf8BytesBecomeReplacementEscapes) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"a\xff" "b", R"("a\ufffdb")"},
        {"\x80", R"("\ufffd")"},                              // stray continuation byte
        {"\xc0\xaf", R"("\ufffd\ufffd")"},                    // overlong "/"
        {"\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")"},          // overlong, three bytes
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},          // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // past U+10FFFF
        {"\xe2\x82", R"("\ufffd\ufffd")"},                    // cut short at the end
        {"\xe2\x82" "A", R"("\ufffd\ufffdA")"},               // cut short before ASCII
        {"\xeb\x8b\xa8\xff\xea\xb3\x84", R"("\ub2e8\ufffd\uacc4")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string out = json_string(c.input);
        EXPECT_EQ(out, c.expected);
        for (char ch : out) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    }
}

TEST(JsonText, Numbers) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1.25, "1.25"}, {1.15, "1.15"},   {2.0, "2.0"},     {0.0, "0.0"},       {-0.0, "-0.0"},
        {-3.5, "-3.5"}, {0.1, "0.1"},     {1e-4, "0.0001"}, {1e-5, "1e-05"},    {1e16, "1e+16"},
        {1e15, "1000000000000000.0"},     {123456.789, "123456.789"},           {0.30000000000000004, "0.30000000000000004"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},                    {5e-324, "5e-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formats::json_number_text(c.value), c.expected);
    }
    EXPECT_EQ(to_json_text(JsonValue(42)), "42");
    EXPECT_EQ(to_json_text(JsonValue(-7LL)), "-7");
    EXPECT_EQ(to_json_text(JsonValue(-9223372036854775807LL - 1)), "-9223372036854775808");
}

// Significant digits of a decimal text, without sign, point, exponent or
// leading and trailing zeros.
std::string significant_digits(std::string_view s) {
    std::string digits;
    for (char c : s.substr(0, s.find('e'))) {
        if (c >= '0' && c <= '9') digits += c;
    }
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    digits.erase(0, first);
    while (digits.back() == '0') digits.pop_back();
    return digits;
}

TEST(JsonText, FractionsAreTheShortestThatReadBack) {
    // Compared with the library's shortest form over a spread of magnitudes.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double mantissa = static_cast<double>(seed >> 11) / static_cast<double>(1ULL << 53);
        const double value = std::ldexp(mantissa + 0.5, static_cast<int>(seed % 200) - 100);
        const std::string ours = formats::json_number_text(value);
        char reference[64];
        const auto result = std::to_chars(reference, reference + sizeof reference, value, std::chars_format::scientific);
        ASSERT_EQ(std::strtod(ours.c_str(), nullptr), value) << ours;
        ASSERT_EQ(significant_digits(ours), significant_digits(std::string_view(reference, result.ptr)))
            << ours << " vs " << std::string_view(reference, result.ptr);
    }
}

TEST(JsonText, ContainersKeepOrderAndSpacing) {
    EXPECT_EQ(to_json_text(JsonValue::object()), "{}");
    EXPECT_EQ(to_json_text(JsonValue::array()), "[]");
    EXPECT_EQ(to_json_text(JsonValue()), "null");

    JsonValue record = JsonValue::object();
    record.add("rightLines", JsonValue::array_of({"점수 0"}))
        .add("centerLine", "")
        .add("a/b", JsonValue::array().push(true).push(false).push(JsonValue::object()).push(JsonValue::array()))
        .add("zeta", 1.25)
        .add("alpha", JsonValue::object().add("k", nullptr));
    EXPECT_EQ(to_json_text(record),
              R"({"rightLines": ["\uc810\uc218 0"], "centerLine": "", "a/b": [true, false, {}, []], )"
              R"("zeta": 1.25, "alpha": {"k": null}})");
}

// The same values in both styles: the state record's one line of ASCII, and
// the report's compact UTF-8 that no text can end its <script> element with.
TEST(JsonText, TheTwoStyles) {
    const JsonValue value = JsonValue::object()
                                .add("text", "슬픔 </script> & \"x\"\n")
                                .add("list", JsonValue::array().push(1).push(1.5).push(nullptr).push(true))
                                .add("empty", JsonValue::object());
    EXPECT_EQ(formats::to_json_text(value),
              R"({"text": "\uc2ac\ud514 </script> & \"x\"\n", "list": [1, 1.5, null, true], "empty": {}})");
    EXPECT_EQ(formats::to_json_text(value, formats::SCRIPT_JSON),
              "{\"text\":\"슬픔 \\u003c/script\\u003e \\u0026 \\\"x\\\"\\u000a\",\"list\":[1,1.5,null,true],\"empty\":{}}");

    // The writer on its own, as the report uses it: absent values are null,
    // a number may come spelled.
    formats::JsonWriter writer(formats::SCRIPT_JSON);
    writer.begin_object().member("a", std::optional<int>()).member("b", std::optional<int>(3));
    writer.key("c").number_text("12.3").key("d").begin_array().value("x").end_array().end_object();
    EXPECT_EQ(writer.text(), R"({"a":null,"b":3,"c":12.3,"d":["x"]})");
}

}  // namespace
