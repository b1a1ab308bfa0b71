/*
 * Holds the game's Korean texts and looks them up by key. A lookup walks the table from the top
 * and copies the first match; the form with fillers starts from that copy and puts values in place
 * of marks such as {score}. The chosen language plays no part in a lookup.
 */
#include "content/language.h"

namespace content {

const std::string_view GAME_TITLE = "Ondari";
const std::string_view GAME_SUBTITLE = "얼굴을 보고 어떤 마음인지 골라 보세요.";
const std::string_view PAPER_BASIS = "표정으로 마음 읽기(사회인지) 훈련 · 관련 연구를 참고했습니다";

const std::string_view LICENSE_TEXT =
    "Ondari 안내\n"
    "\n"
    "연구 힌트\n"
    "- 얼굴 표정을 보고 마음을 읽는 능력을 사회인지라고 합니다.\n"
    "- 이 능력이 떨어지면 사람들과의 자리가 불편해지고 점점 덜 나가게 되기 쉽습니다.\n"
    "- 관계를 이어 가는 것은 인지 건강에도 중요하다고 여러 지침이 권합니다.\n"
    "\n"
    "조작 방법\n"
    "- 얼굴 그림이 나옵니다. 눈썹, 눈, 입 모양을 함께 보세요.\n"
    "- 어떤 마음인지 아래 보기에서 골라 누르세요.\n"
    "- 뒤 단계에서는 슬픔과 걱정처럼 비슷한 표정이 함께 나와 더 자세히 봐야 합니다.\n"
    "- 시간 제한이 없습니다.\n"
    "\n"
    "그림 속 인물은 훈련을 위해 그린 것이며 실제 인물이 아닙니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

// Keys must be unique, since a later duplicate would never be found. More entries than
// TRANSLATION_COUNT do not compile, so the count changes with the table.
const Translation TRANSLATIONS[TRANSLATION_COUNT] = {
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", "얼굴을 보고 어떤 마음인지 골라 보세요."},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"study_hint", "연구 힌트"},
    {"paper_basis", PAPER_BASIS},
    {"study_now", "잠시 살펴보세요."},
    {"study_continue", "화면을 누르거나 스페이스를 누르세요."},
    {"complete", "단계를 마쳤습니다."},
    {"all_complete", "모든 단계를 마쳤습니다."},
    {"next_level", "화면을 누르면 다음 단계로 갑니다."},
    {"menu", "화면을 누르면 처음 화면으로 돌아갑니다."},
    {"press_i", "I: 게임 안내"},
    {"license_title", "게임 안내"},
    {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
    {"pick_answer", "어떤 마음인지 골라 주세요."},
    {"correct", "맞았습니다."},
    {"wrong", "눈썹과 입 모양을 다시 보세요."},
    // Reading aloud: the switch (the desktop menu's key line, the page's
    // button), the button that reads the question again, and what is only
    // ever spoken: the places of the answers, the summaries in words.
    {"read_aloud", "소리로 듣기"},
    {"read_aloud_on", "켜짐"},
    {"read_aloud_off", "꺼짐"},
    {"read_aloud_on_key", "S: 소리로 듣기 켜짐"},
    {"read_aloud_off_key", "S: 소리로 듣기 꺼짐"},
    {"read_again_key", "R: 다시 듣기"},
    {"read_again", "다시 듣기"},
    {"read_aloud_no_voice", "한국어 음성이 없어 소리로 들을 수 없습니다."},
    {"read_aloud_started", "소리로 듣기를 켰습니다."},
    {"spoken_option", "{place}, {option}."},
    {"place_1", "첫째"},
    {"place_2", "둘째"},
    {"place_3", "셋째"},
    {"place_4", "넷째"},
    {"place_5", "다섯째"},
    {"place_6", "여섯째"},
    {"place_n", "{n}번째"},
    {"spoken_level_score", "{total}문제 중 {score}문제를 맞혔습니다."},
    {"spoken_game_score", "모두 {total}문제 중 {score}문제를 맞혔습니다."},
};

std::string LanguageManager::get_text(std::string_view key) const {
    for (const Translation& entry : TRANSLATIONS) {
        if (entry.key == key) return std::string(entry.text);
    }
    // An unknown key comes back as its own text, so a caller gets no error.
    return std::string(key);
}

std::string LanguageManager::get_text(std::string_view key, const Fillers& fillers) const {
    std::string text = get_text(key);
    for (const auto& [name, value] : fillers) {
        // Parentheses matter: braces would make a string of two characters, the first with code 1.
        std::string mark(1, '{');
        mark.append(name).push_back('}');
        // With total 10 and score 7, "{total}문제 중 {score}문제를 맞혔습니다." becomes "10문제 중 7문제를 맞혔습니다."
        // The search goes on after the inserted value, so a value holding its own mark cannot loop
        // forever. Marks without a filler stay in the text.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

std::string LanguageManager::toggle_language() {
    // Korean is the only language here, so toggling sets the same value each time.
    current_language = "ko";
    return "한글 안내를 사용합니다.";
}

}  // namespace content
