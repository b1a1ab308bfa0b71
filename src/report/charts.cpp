/*
 * Builds each chart as one SVG string. Small helpers return single elements, rounding coordinates
 * and escaping visible text, and the chart functions append those elements in painting order,
 * because SVG draws later elements over earlier ones. The two vertical charts share a plot area
 * that turns percentages into heights. Charts given no data still come back as closed, valid SVG.
 */
#include "report/charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "report/korean_text.h"

namespace report {

namespace {

// A coordinate with at most one decimal: "12", "12.5".
std::string num(double value) {
    // Rounding to whole tenths first decides whether a decimal is needed: 12.04 becomes 120 tenths
    // and prints "12", while 12.46 becomes 125 and prints "12.5". A tiny negative such as -0.04
    // prints "0", not "-0.0".
    char text[32];
    const long long tenths = std::llround(value * 10);
    if (tenths % 10 == 0) {
        std::snprintf(text, sizeof text, "%lld", tenths / 10);
    } else {
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(tenths) / 10);
    }
    return text;
}

// Pieces joined in one go (and no chain of temporary strings).
std::string cat(std::initializer_list<std::string_view> parts) {
    // The views often point at temporaries such as the result of std::to_string, which live only
    // until the caller's full expression ends. The text must therefore be copied here and no view
    // kept.
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts) text += part;
    return text;
}

// Width and height only set the viewBox, so the drawing scales with its container. The caller has
// to append the closing tag.
std::string svg_open(int width, int height, std::string_view title) {
    return cat({"<svg viewBox=\"0 0 ", std::to_string(width), " ", std::to_string(height),
                "\" role=\"img\" aria-label=\"", html_escape(title), "\">"});
}

// `text` is escaped but `extra` is pasted in as it stands, so it must hold finished attributes.
// `y` is the baseline of the letters, not their top, hence the small downward offsets at the
// callers.
std::string text_at(double x, double y, std::string_view text, std::string_view extra = {}) {
    return cat({"<text x=\"", num(x), "\" y=\"", num(y), "\"", extra.empty() ? "" : " ", extra, ">",
                html_escape(text), "</text>"});
}

std::string line(double x1, double y1, double x2, double y2, std::string_view style) {
    return cat({"<line x1=\"", num(x1), "\" y1=\"", num(y1), "\" x2=\"", num(x2), "\" y2=\"", num(y2), "\" ", style,
                "/>"});
}

std::string rect(double x, double y, double width, double height, std::string_view rest) {
    return cat({"<rect x=\"", num(x), "\" y=\"", num(y), "\" width=\"", num(width), "\" height=\"", num(height),
                "\" ", rest, "/>"});
}

const std::string CHANCE_STYLE = cat({"stroke=\"", CHANCE_COLOUR, "\" stroke-width=\"3\" stroke-dasharray=\"9 7\""});

std::string chance_label(int percent) { return cat({"짐작 ", std::to_string(percent), "%"}); }

// The percentage grid shared by the two vertical charts: lines at 0, 25,
// 50, 75 and 100 % with their labels on the left.
struct Plot {
    // Callers fill these by position, so their order matters. SVG's y grows downwards: 0 % lies at
    // `bottom` and 100 % at `top`. With top 40 and bottom 270, 50 % gives 270 - 230 * 0.5 = 155.
    int left, right, top, bottom;
    double y(double percent) const { return bottom - (bottom - top) * percent / 100.0; }
    std::string grid() const {
        std::string svg;
        for (int p = 0; p <= 100; p += 25) {
            svg += line(left, y(p), right, y(p), "stroke=\"#e4dae6\" stroke-width=\"2\"");
            svg += text_at(left - 12, y(p) + 7, cat({std::to_string(p), "%"}), "text-anchor=\"end\" class=\"axis\"");
        }
        return svg;
    }
};

}  // namespace

std::string bar_chart(const std::vector<Bar>& bars, double scale, std::string_view colour, std::string_view title,
                      std::optional<int> chance_percent) {
    // The bar leaves room on its right for the text in print's larger type.
    const int row = 58, left = 150, width = 420, top = chance_percent ? 34 : 6;
    // Three bars with a guessing line need 34 + 3 * 58 + 6 = 214 units; the larger top margin
    // holds that line's label.
    const int height = top + row * static_cast<int>(bars.size()) + 6;
    std::string svg = svg_open(900, height, title);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const int y = top + row * static_cast<int>(i);
        svg += text_at(left - 16, y + 34, b.label, "text-anchor=\"end\" font-weight=\"700\" class=\"axis label\"");
        svg += rect(left, y + 6, width, 38, "rx=\"10\" fill=\"#f0ecf2\"");
        // The pale track is drawn in any case; a negative value leaves it empty. Checking the
        // scale also prevents a division by zero below.
        if (b.value >= 0 && scale > 0) {
            // Values above the scale fill the track and go no further: 5 on a scale of 20 is 105
            // units wide, 25 is the full 420.
            const double w = width * std::min(b.value, scale) / scale;
            if (w > 0) svg += rect(left, y + 6, w, 38, cat({"rx=\"10\" fill=\"", colour, "\""}));
        }
        svg += text_at(left + width + 16, y + 34, b.text, "class=\"axis\"");
    }
    if (chance_percent) {
        // The guessing line is placed on a 0 to 100 axis whatever `scale` is, so it lines up with
        // the bars only when the scale is 100. A chance of 33 lands at 150 + 420 * 0.33 = 288.6.
        // It follows the rows so that it crosses over the bars.
        const double x = left + width * std::clamp(*chance_percent, 0, 100) / 100.0;
        svg += line(x, top - 4, x, height - 2, CHANCE_STYLE);
        svg += text_at(x, 24, chance_label(*chance_percent), "text-anchor=\"middle\" class=\"axis chance\"");
    }
    return svg + "</svg>";
}

std::string progress_chart(const std::vector<ProgressPoint>& points, std::optional<int> chance_percent,
                           std::string_view title) {
    // Room above 100 % and below 0 % for a value's label, and on the right
    // for the guessing line's, so that no dot or line end covers a label.
    const Plot plot{80, 760, 40, 270};
    std::string svg = svg_open(900, 372, title) + plot.grid();
    if (points.empty()) return svg + "</svg>";
    // Every point gets an equal slot and sits in its middle: four points make slots of 170, the
    // first dot at 80 + 85 = 165. The return above keeps this from dividing by zero.
    const double step = static_cast<double>(plot.right - plot.left) / static_cast<double>(points.size());
    // Division rounded up, so the labels never exceed the limit: 12 points label each one, 13 give
    // (13 + 11) / 12 = 2 and so seven labels.
    const std::size_t label_every = (points.size() + MOST_LABELLED_POINTS - 1) / MOST_LABELLED_POINTS;
    const auto x_of = [&](std::size_t i) { return plot.left + step * (static_cast<double>(i) + 0.5); };
    // A year goes under the first label and wherever it changes.
    int shown_year = 0;
    for (std::size_t i = 0; i < points.size(); i += label_every) {
        svg += text_at(x_of(i), plot.bottom + 56, points[i].label, "text-anchor=\"middle\" class=\"axis\"");
        // The comparison is with the last labelled point, not the last point, so a year change at
        // an unlabelled point still shows at the next label.
        if (points[i].year != shown_year) {
            svg += text_at(x_of(i), plot.bottom + 88, std::to_string(points[i].year),
                           "text-anchor=\"middle\" class=\"axis year\"");
        }
        shown_year = points[i].year;
    }
    if (chance_percent) {
        const double y = plot.y(std::clamp(*chance_percent, 0, 100));
        svg += line(plot.left, y, plot.right, y, CHANCE_STYLE);
        svg += text_at(plot.right + 10, y + 7, chance_label(*chance_percent), "class=\"axis chance\"");
    }
    const bool labelled = points.size() <= MOST_LABELLED_POINTS;
    // A week or month without games of a kind leaves a gap in its line.
    std::string lines, marks, labels;
    // Draws one of the two lines. The member pointers choose which value is plotted and which one
    // it is compared with when placing labels. Output goes to three separate strings so that both
    // series' lines end up beneath all dots, and the dots beneath all labels.
    const auto series = [&](std::optional<int> ProgressPoint::*value, std::optional<int> ProgressPoint::*other,
                            std::string_view colour, std::string_view dash, std::string_view text_class,
                            std::string_view kind) {
        std::string run;
        const auto close_run = [&] {
            // Points in a run are separated by spaces, so a run without one holds a single point.
            // That has no line to draw and shows as its dot alone.
            if (run.find(' ') != std::string::npos) {
                lines += cat({"<polyline points=\"", run, "\" fill=\"none\" stroke=\"", colour, "\" stroke-width=\"4\"",
                              dash, "/>"});
            }
            run.clear();
        };
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::optional<int> p = points[i].*value;
            if (!p) {
                close_run();
                continue;
            }
            const double x = x_of(i), y = plot.y(*p);
            const std::string value_text = cat({std::to_string(*p), "%"});
            run += cat({run.empty() ? "" : " ", num(x), ",", num(y)});
            marks += cat({"<circle cx=\"", num(x), "\" cy=\"", num(y), "\" r=\"7\" fill=\"", colour, "\"><title>",
                          std::to_string(points[i].year), " · ", html_escape(points[i].label), " · ", kind, " ", value_text,
                          "</title></circle>"});
            if (!labelled) continue;
            // The higher of the two values above its dot, the lower below;
            // equal ones: the completed games' above.
            const std::optional<int> q = points[i].*other;
            // With 80 and 60 at one point, 80 is written above its dot and 60 below. At 70 and 70
            // the two labels still take opposite sides. A value with no counterpart goes above.
            const bool above = !q || *p > *q || (*p == *q && value == &ProgressPoint::completed);
            labels += text_at(x, above ? y - 14 : y + 30, value_text,
                              cat({"text-anchor=\"middle\" class=\"", text_class, "\""}));
        }
        close_run();
    };
    // The stopped games go first, so the completed games' line and dots stay visible where the two
    // coincide.
    series(&ProgressPoint::stopped, &ProgressPoint::completed, STOPPED_COLOUR, " stroke-dasharray=\"12 8\"",
           "value stopped", "중간에 멈춘 판");
    series(&ProgressPoint::completed, &ProgressPoint::stopped, COMPLETED_COLOUR, "", "value", "끝까지 한 판");
    // Labels last, over every line and dot.
    return svg + lines + marks + labels + "</svg>";
}

std::string level_chart(const std::vector<LevelColumn>& levels, std::string_view title) {
    const Plot plot{80, 880, 20, 250};
    std::string svg = svg_open(900, 300, title) + plot.grid();
    if (levels.empty()) return svg + "</svg>";
    // Eight levels make columns 100 units wide, each with a bar of 60 and an earlier-period mark
    // of 80, so the mark sticks out on both sides of the bar.
    const double column = static_cast<double>(plot.right - plot.left) / static_cast<double>(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelColumn& level = levels[i];
        const double x = plot.left + column * static_cast<double>(i);
        const double middle = x + column / 2;
        if (level.now) {
            const double top = plot.y(*level.now);
            svg += rect(middle - column * 0.3, top, column * 0.6, plot.bottom - top,
                        cat({"fill=\"", RIGHT_COLOUR, "\""}));
        }
        // Drawn after the bar to stay visible across it. Two units are left free at each end, so
        // neighbouring levels' lines do not run together.
        if (level.chance) {
            svg += line(x + 2, plot.y(*level.chance), x + column - 2, plot.y(*level.chance), CHANCE_STYLE);
        }
        if (level.before) {
            svg += line(middle - column * 0.4, plot.y(*level.before), middle + column * 0.4, plot.y(*level.before),
                        "stroke=\"#342e36\" stroke-width=\"5\"");
        }
        // The level number is the position in the vector plus one, so callers must pass levels in
        // order and keep a place for those without data.
        svg += text_at(middle, plot.bottom + 34, std::to_string(i + 1), "text-anchor=\"middle\" class=\"axis\"");
    }
    return svg + "</svg>";
}

}  // namespace report
