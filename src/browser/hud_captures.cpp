/*
 * Turns a game's level info into the lines of a heads-up record. _capture_game_info finds the
 * capture function by bundle name and hands it the info and the call's extra arguments. The
 * capture first checks the shape of those extras, then joins looked-up labels with values read
 * from the info. An unknown bundle, missing info, unexpected extras or an exception all end the
 * same way, as no record.
 */
#include "browser/hud_captures.h"

#include "browser/overlay_states.h"

namespace browser {

namespace {

std::string info_value(const LevelInfoRecord& info, std::string_view name) {
    const auto it = info.find(name);
    if (it == info.end()) return name == "level" ? std::string() : std::string("0");
    // The fallback above covers only a name that is not in the record: an entry that is there but
    // holds an absent value reads as "", not "0".
    return _safe_text(it->second);
}

// key picks the label and name the value, and the two can differ, as with "hint" and "hints".
// Without a game, moves of 12 gives "시도 12"; a missing level leaves the label and its trailing
// space.
std::string value_line(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback,
                       const LevelInfoRecord& info, std::string_view name) {
    return _lang_text(game, key, fallback) + " " + info_value(info, name);
}

// Without a game, 3 pairs found of 8 gives "짝 3 / 8".
std::string pair_line(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback,
                      const LevelInfoRecord& info, std::string_view first, std::string_view second) {
    return _lang_text(game, key, fallback) + " " + info_value(info, first) + " / " + info_value(info, second);
}

// Takes no extra or one bool that selects the preview hint. The type must match exactly: an
// integer 1 is not a bool and gives no record.
std::optional<engine::HudRecord> _capture_novari_7(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                   const Args& extra) {
    if (extra.size() > 1) return std::nullopt;
    bool preview = false;
    if (!extra.empty()) {
        const bool* flag = extra.front().as_bool();
        if (!flag) return std::nullopt;
        preview = *flag;
    }
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"),
         pair_line(game, "pairs_found", "짝", info, "pairs_found", "total_pairs")},
        preview ? _lang_text(game, "remember", "카드를 먼저 기억하세요")
                : _lang_text(game, "controls_hint", "같은 그림을 찾으세요"),
        {value_line(game, "moves", "시도", info, "moves"), value_line(game, "hint", "힌트", info, "hints")}};
}

// The one extra is a text key, not the text itself: it is looked up like the labels, and the
// Korean hint stands in only without a game or when the lookup throws.
std::optional<engine::HudRecord> _capture_novari_8(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                   const Args& extra) {
    if (extra.size() != 1 || !extra.front().as_string()) return std::nullopt;
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"),
         pair_line(game, "question", "문제", info, "question", "total_questions")},
        _lang_text(game, *extra.front().as_string(), "같은 모양을 찾아 주세요"),
        {value_line(game, "score", "점수", info, "score")}};
}

std::optional<engine::HudRecord> _capture_novari_9(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                   const Args& extra) {
    if (!extra.empty()) return std::nullopt;
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"), pair_line(game, "found", "찾음", info, "found", "total")},
        _lang_text(game, "controls_hint", "목표 도형을 찾아 눌러 주세요"),
        {value_line(game, "hint", "힌트", info, "hints")}};
}

std::optional<engine::HudRecord> _capture_novari_10(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                    const Args& extra) {
    if (!extra.empty()) return std::nullopt;
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"),
         pair_line(game, "stars", "별", info, "stars_collected", "total_stars")},
        _lang_text(game, "controls_hint", "길을 따라 목표까지 이동하세요"),
        {_lang_text(game, "press_r", "R 키로 다시 시작")}};
}

}  // namespace

// Built on the first call and kept for the program's life, so the reference stays valid.
// std::less<> lets find() take a string_view without making a string.
const std::map<std::string, GameInfoCapture, std::less<>>& GAME_INFO_CAPTURES() {
    static const std::map<std::string, GameInfoCapture, std::less<>> table{
        {"novari_7", _capture_novari_7},
        {"novari_8", _capture_novari_8},
        {"novari_9", _capture_novari_9},
        {"novari_10", _capture_novari_10},
    };
    return table;
}

std::optional<engine::HudRecord> _capture_game_info(std::string_view bundle, const engine::ChoiceGame* game,
                                                    const std::optional<LevelInfoRecord>& level_info,
                                                    const Args& extra) {
    const auto& table = GAME_INFO_CAPTURES();
    const auto entry = table.find(bundle);
    if (entry == table.end() || !level_info) return std::nullopt;
    try {
        return entry->second(game, *level_info, extra);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace browser
