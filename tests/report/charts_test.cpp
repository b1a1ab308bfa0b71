// The progress chart's geometry: every point's value is written where no dot
// and no other label covers it, and long spans keep a readable axis.
#include "report/charts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

struct Box {
    double left, top, right, bottom;
    // Strict comparisons: boxes that share only an edge, such as 0 to 10 and 10 to 20, do not
    // meet. Top is the smaller number, as y grows downwards in SVG.
    bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Takes the first match; the space before the name keeps "x" from matching inside "cx". A missing
// attribute gives -1.
double attribute(const std::string& element, const std::string& name) {
    std::smatch m;
    const std::regex pattern(" " + name + "=\"([-0-9.]+)\"");
    return std::regex_search(element, m, pattern) ? std::stod(m[1]) : -1;
}

// Copies out whole matches in the order they stand in the SVG.
std::vector<std::string> elements(const std::string& svg, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

// A text's box as the page draws it (at 21 units at most): a digit or a
// sign about 0.6 of the size wide, a Hangul syllable the whole size.
Box text_box(const std::string& text_element) {
    const double x = attribute(text_element, "x"), y = attribute(text_element, "y"), size = 21;
    const std::size_t from = text_element.find('>') + 1;
    const std::string text = text_element.substr(from, text_element.rfind('<') - from);
    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: a Hangul lead byte would be negative and count as
        // ASCII. Its two continuation bytes, 0x80 to 0xBF, add nothing, so "12월" is 2 * 12.6 + 21
        // = 46.2 wide.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) width += 0.6 * size;
        if (byte >= 0xE0) width += size;
    }
    const bool centred = text_element.find("text-anchor=\"middle\"") != std::string::npos;
    const bool to_left = text_element.find("text-anchor=\"end\"") != std::string::npos;
    // With x at 100 and a width of 46.2, the left edge is 76.9 when centred, 53.8 when
    // end-anchored and 100 otherwise.
    const double left = centred ? x - width / 2 : to_left ? x - width : x;
    return {left, y - 0.8 * size, left + width, y + 0.2 * size};
}

TEST(ProgressChart, EveryValueIsWrittenAndNothingCoversIt) {
    using P = report::ProgressPoint;
    const struct {
        const char* name;
        std::vector<P> points;
    } cases[] = {
        {"close values", {{"3.3", 2025, 50, 48}, {"3.10", 2025, 48, 50}, {"3.17", 2025, 60, 60}}},
        {"the edges", {{"1월", 2025, 0, 0}, {"2월", 2025, 100, 100}, {"3월", 2025, 0, 100}, {"4월", 2025, 100, 0}}},
        {"one kind only", {{"11월", 2024, 30, std::nullopt}, {"12월", 2024, std::nullopt, 70}, {"1월", 2025, 2, 3}}},
        {"twelve", std::vector<P>(12, P{"12월", 2024, 100, 97})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = report::progress_chart(c.points, 33, "t");
        std::size_t values = 0;
        // A value a point lacks must have neither dot nor label: the three points of "one kind
        // only" make four values.
        for (const P& p : c.points) values += (p.completed ? 1 : 0) + (p.stopped ? 1 : 0);
        const std::vector<std::string> labels = elements(svg, "<text[^>]*class=\"value[^\"]*\"[^>]*>[^<]*</text>");
        const std::vector<std::string> axis = elements(svg, "<text[^>]*class=\"axis[^\"]*\"[^>]*>[^<]*</text>");
        const std::vector<std::string> dots = elements(svg, "<circle[^>]*>");
        ASSERT_EQ(labels.size(), values);
        ASSERT_EQ(dots.size(), values);
        std::vector<Box> boxes;
        for (const std::string& label : labels) boxes.push_back(text_box(label));
        // Axis texts go after the value labels, so an index from labels.size() on means an axis
        // text. The outer loop stops before them: axis texts are not checked against each other.
        for (const std::string& a : axis) boxes.push_back(text_box(a));
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_GE(boxes[i].top, 0) << labels[i];
            for (const std::string& dot : dots) {
                const double x = attribute(dot, "cx"), y = attribute(dot, "cy");
                // The dot counts as a square of 14 units about its centre, a little more than a
                // circle of radius 7 would cover.
                EXPECT_FALSE(boxes[i].meets({x - 7, y - 7, x + 7, y + 7})) << labels[i] << " under " << dot;
            }
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                if (j == i) continue;
                EXPECT_FALSE(boxes[i].meets(boxes[j]))
                    << labels[i] << " meets " << (j < labels.size() ? labels[j] : axis[j - labels.size()]);
            }
        }
    }
}

TEST(ProgressChart, TenYearsOfMonthsKeepTwelveLabelsAtMostWithTheirYears) {
    std::vector<report::ProgressPoint> months;
    // The last month, m = 119, is 12월 of 2017 + 9 = 2026, the point whose title is looked up at
    // the end.
    for (int m = 0; m < 120; ++m) months.push_back({std::to_string(m % 12 + 1) + "월", 2017 + m / 12, 80, 60});
    const std::string svg = report::progress_chart(months, 25, "t");
    // The '>' right after the class leaves out the year labels, whose class is "axis year".
    const auto month_labels = elements(svg, "class=\"axis\">[0-9]+월</text>");
    EXPECT_LE(month_labels.size(), report::MOST_LABELLED_POINTS);
    EXPECT_GE(month_labels.size(), 10u);
    EXPECT_EQ(elements(svg, "class=\"axis year\">20[0-9][0-9]</text>").size(), 10u) << "each year named once";
    EXPECT_TRUE(elements(svg, "class=\"value").empty()) << "values of 120 points go to the table";
    EXPECT_EQ(elements(svg, "<title>2026 · 12월 · 끝까지 한 판 80%</title>").size(), 1u);
}

}  // namespace
