#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The report's charts as inline SVG: no script, nothing fetched, drawn to
// the width of whatever holds them. Every percentage chart can carry the
// level that guessing alone would reach, as a dashed grey line.
namespace report {

// Horizontal bars, one per row: the label, a bar to scale and its text.
struct Bar {
    std::string label;
    double value = 0;  // 0..scale; negative for no bar
    std::string text;
};
std::string bar_chart(const std::vector<Bar>& bars, double scale, std::string_view colour, std::string_view title,
                      std::optional<int> chance_percent = std::nullopt);

// Right answers week by week or month by month: one line for the games
// played to the end, one for those stopped part-way. The axis shows at most
// 12 labels, each with its year below where the year changes;
// up to 12 points every value is written beside its dot, the higher above
// and the lower below, and beyond that each dot names its value on hover.
struct ProgressPoint {
    std::string label;  // "3.14" for a week, "3월" for a month
    int year = 0;
    std::optional<int> completed;  // percent right; nothing when there were none
    std::optional<int> stopped;
};
inline constexpr std::size_t MOST_LABELLED_POINTS = 12;
std::string progress_chart(const std::vector<ProgressPoint>& points, std::optional<int> chance_percent,
                           std::string_view title);

// Right answers level by level: a bar for the period, a dark mark for the
// period before it, each level's guessing line.
struct LevelColumn {
    std::optional<int> now;
    std::optional<int> before;
    std::optional<double> chance;  // percent
};
std::string level_chart(const std::vector<LevelColumn>& levels, std::string_view title);

// The colours the charts and their legends share.
inline constexpr std::string_view COMPLETED_COLOUR = "#926896";
inline constexpr std::string_view STOPPED_COLOUR = "#c9761c";
inline constexpr std::string_view RIGHT_COLOUR = "#49ab70";
inline constexpr std::string_view TIME_COLOUR = "#f8bc60";
inline constexpr std::string_view CHANCE_COLOUR = "#8a8290";

}  // namespace report
