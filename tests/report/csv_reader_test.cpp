/*
 * Covers both steps of reading a CSV log: LineSplitter turns chunks of bytes into lines, and
 * CsvFields cuts one line into fields. The splitter keeps state between calls, so a file is fed
 * from start to end before finish() tells whether its last line was torn and makes ready for the
 * next file. The last test ties the reader to the writer: what csv_field() writes must read back
 * unchanged.
 */
#include "report/csv_reader.h"

#include <gtest/gtest.h>

#include <optional>

#include "formats/csv.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of `text` handed over in chunks of `size` bytes, and whether the
// file ended torn.
std::pair<Lines, bool> lines_in_chunks(std::string_view text, std::size_t size) {
    report::LineSplitter splitter;
    Lines lines;
    for (std::size_t at = 0; at < text.size(); at += size) {
        splitter.feed(text.substr(at, size), [&](std::string_view line) { lines.emplace_back(line); });
    }
    return {lines, splitter.finish()};
}

// Chunks of one byte part CR from LF and cut the byte-order mark in three. Both line ends are
// accepted, and an empty line between two others is kept.
TEST(LineSplitter, ChunksOfAnySizeGiveTheSameLines) {
    const std::string text = "\xEF\xBB\xBF" "first,line\r\nsecond\n\r\nthird,\"a\"\r\n";
    const Lines expected{"first,line", "second", "", "third,\"a\""};
    for (std::size_t size : {1u, 2u, 3u, 5u, 11u, 1000u}) {
        const auto [lines, torn] = lines_in_chunks(text, size);
        EXPECT_EQ(lines, expected) << "chunks of " << size;
        EXPECT_FALSE(torn) << "chunks of " << size;
    }
}

TEST(LineSplitter, ALastLineWithoutItsEndIsTornAndDropped) {
    for (std::size_t size : {1u, 4u, 1000u}) {
        const auto [lines, torn] = lines_in_chunks("whole\r\nhalf a li", size);
        EXPECT_EQ(lines, Lines{"whole"}) << size;
        EXPECT_TRUE(torn) << size;
    }
    // A byte-order mark alone is an empty file, not a torn line.
    EXPECT_FALSE(lines_in_chunks("\xEF\xBB\xBF", 1).second);
    EXPECT_FALSE(lines_in_chunks("", 1).second);
}

TEST(LineSplitter, OnlyAFilesFirstLineLosesAByteOrderMark) {
    report::LineSplitter splitter;
    Lines lines;
    const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
    splitter.feed("\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF" "b\r\n", keep);
    EXPECT_FALSE(splitter.finish());
    // Had finish() not reset the splitter, this mark would count as one in the middle of a file
    // and be kept.
    splitter.feed("\xEF\xBB\xBF" "c\r\n", keep);  // the next file
    EXPECT_EQ(lines, (Lines{"a", "\xEF\xBB\xBF" "b", "c"}));
}

TEST(LineSplitter, LinesOverAMebibyteAreSkippedAndCounted) {
    constexpr std::size_t MAX = report::LineSplitter::MAX_LINE_BYTES;
    // With the CR that follows it in the text, this line takes MAX + 1 bytes before the LF and
    // must still pass: the line end does not count towards the limit.
    const std::string longest(MAX, 'a');
    const std::string over(MAX + 1, 'b');
    // Over by one with CR LF and with LF alone, then a last line too long and torn.
    const std::string text = "one\r\n" + longest + "\r\n" + over + "\r\n" + over + "\ntwo\r\n" + over + "b";
    for (const std::size_t size : std::vector<std::size_t>{1000, 4096, MAX, MAX + 7, 3 * MAX}) {
        report::LineSplitter splitter;
        std::size_t overlong = 0;
        std::string kept;
        for (std::size_t at = 0; at < text.size(); at += size) {
            splitter.feed(std::string_view(text).substr(at, size), [&](std::string_view line) {
                kept += line == longest ? "longest" : line.size() > 10 ? "?" : line;
                kept += '|';
            });
            // take_overlong() hands over the count and clears it, so the counts are summed over
            // the chunks: one line over with CR LF, one with LF, one torn.
            overlong += splitter.take_overlong();
        }
        EXPECT_EQ(kept, "one|longest|two|") << "chunks of " << size;
        EXPECT_EQ(overlong, 3u) << "chunks of " << size;
        EXPECT_FALSE(splitter.finish()) << "counted once, as too long";
        EXPECT_EQ(splitter.take_overlong(), 0u);
    }
}

// Gives nullopt when split() refuses the line. The fields are copied to strings, as the result
// outlives the CsvFields object.
std::optional<Lines> fields_of(std::string_view line) {
    report::CsvFields fields;
    if (!fields.split(line)) return std::nullopt;
    Lines out;
    for (std::size_t i = 0; i < fields.size(); ++i) out.emplace_back(fields[i]);
    return out;
}

// A trailing comma adds an empty last field, and an empty line is one empty field, not none. The
// last three lines are refused: a quote left open, text after a closing quote, a quote inside an
// unquoted field.
TEST(CsvFields, QuotedFieldsHoldCommasAndDoubledQuotes) {
    EXPECT_EQ(fields_of("a,b,,c"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(fields_of("\"a,b\",\"say \"\"hi\"\"\","), (Lines{"a,b", "say \"hi\"", ""}));
    EXPECT_EQ(fields_of("x,\"박영자, 2층\",\"\"\"\",\"\""), (Lines{"x", "박영자, 2층", "\"", ""}));
    EXPECT_EQ(fields_of(""), (Lines{""}));
    EXPECT_EQ(fields_of("\"open"), std::nullopt);
    EXPECT_EQ(fields_of("\"a\"b"), std::nullopt);
    EXPECT_EQ(fields_of("a\"b"), std::nullopt);
}

TEST(CsvFields, QuotedFieldsStayWhileLaterOnesAreUnquoted) {
    // Every quoted field is kept in one buffer: a later one must not move the earlier.
    std::string line;
    // The 40 values come to 630 characters together, so a buffer that grew field by field could
    // move under the earlier ones.
    for (int i = 0; i < 40; ++i) {
        if (i > 0) line += ',';
        line += "\"field ";
        line += std::to_string(i);
        line += ", quoted\"";
    }
    const auto fields = fields_of(line);
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 40u);
    EXPECT_EQ(fields->front(), "field 0, quoted");
    EXPECT_EQ(fields->back(), "field 39, quoted");
}

TEST(CsvFields, CellsASpreadsheetWouldRunAreWrittenAsTextAndReadBackAsTheyWere) {
    struct Case {
        std::string value;
        std::string written;
    };
    // An apostrophe goes before a value that starts like a formula, and one more before
    // apostrophes already standing in front of one, so that reading takes off exactly one: '=x is
    // written ''=x. A leading minus alone does not decide it: -2 is a number and stays, -1+2 is
    // marked.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x.y/\",\"a\")", "\"'=HYPERLINK(\"\"http://x.y/\"\",\"\"a\"\")\""},
        {"+cmd|' /C calc'!A0", "\"'+cmd|' /C calc'!A0\""},
        {"@SUM(1+1)", "\"'@SUM(1+1)\""},
        {"-1+2", "\"'-1+2\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"'=x", "\"''=x\""},
        {"''=x,y", "\"'''=x,y\""},
        // Not a formula: written as before, and a quote of the value's own stays.
        {"-2", "-2"},
        {"-2.5", "-2.5"},
        {"'x", "'x"},
        {"'x,y", "\"'x,y\""},
        {"a=b", "a=b"},
        {"'", "'"},
        {"김=", "김="},
    };
    for (const Case& c : cases) {
        const std::string field = formats::csv_field(c.value);
        EXPECT_EQ(field, c.written) << c.value;
        const std::string line = "a," + field + ",b";
        EXPECT_EQ(fields_of(line), (Lines{"a", c.value, "b"})) << line;
        EXPECT_EQ(formats::split_csv_line(line), (Lines{"a", c.value, "b"})) << line;
    }
}

}  // namespace
