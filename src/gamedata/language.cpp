/*
 * Holds the game's Korean texts and finds them by key. The plain get_text scans the table and
 * returns a copy; the overload with fillers starts from that copy and puts values in place of
 * marks such as {mood}. The note about unsaved rows is built from its count instead of being
 * looked up.
 */
#include "gamedata/language.h"

namespace gamedata {

const std::string_view GAME_TITLE = "Ondari";
const std::string_view GAME_SUBTITLE = "얼굴을 보고 어떤 마음인지 골라 보세요.";
// The "paper_basis" row of TRANSLATIONS takes this same view, so a change here shows in both
// places.
const std::string_view PAPER_BASIS = "표정으로 마음 읽기(사회인지) 훈련 · 관련 연구를 참고했습니다";

// The pieces join into one string, so each line needs its own \n, and a lone "\n" makes a blank
// line. A piece without it would run into the next.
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

// The array's size is fixed by TRANSLATION_COUNT, so a row added beyond it does not compile until
// the count is raised. Keys must be unique, because get_text stops at the first match and a second
// row with the same key would never be reached. A word in braces, such as {total} or {date}, must
// match the filler name the caller passes, letter for letter. Figures inside a text, such as the
// 30 in "name_too_long", are plain words that follow no constant.
const Translation TRANSLATIONS[TRANSLATION_COUNT] = {
    {"press_space", "화면을 눌러 시작하세요"},
    // The desktop menu's start button, first of the menu, and its line.
    {"start_game", "시작하기"},
    {"press_start", "‘시작하기’를 누르면 시작합니다."},
    {"start_keys", "(스페이스·엔터)"},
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
    // Said after the wrong answer's message: the question's mood word.
    {"right_answer", "정답은 {mood}입니다."},
    // Who is playing (the menu and the residents' screens).
    {"player_today", "오늘 하시는 분:"},
    {"guest", "손님"},
    {"choose_player", "하시는 분 고르기"},
    {"continue_game", "이어서 하기"},
    {"continue_from", "단계부터"},
    {"press_p", "P: 하시는 분 고르기"},
    {"press_c", "C: 이어서 하기"},
    {"who_plays", "누가 하시나요?"},
    {"who_plays_hint", "이름을 누르세요. 처음 오신 분은 ‘새 이름 넣기’를 누르세요."},
    {"edit_players_title", "이름 고치기·지우기"},
    {"edit_players_hint", "이름을 바꾸거나 지울 분을 누르세요."},
    {"no_players_yet", "아직 넣은 이름이 없습니다."},
    {"play_as_guest", "손님으로 하기"},
    {"add_player", "새 이름 넣기"},
    {"edit_players", "고치기·지우기"},
    {"done_editing", "고르기로 돌아가기"},
    {"back", "돌아가기"},
    {"previous_page", "◀ 앞 쪽"},
    {"next_page", "뒤 쪽 ▶"},
    {"page_number", "쪽"},
    {"add_player_hint", "이름이나 별명, 번호를 넣고 ‘넣기’를 누르세요."},
    {"rename_player", "이름 바꾸기"},
    {"adapt_strength", "표정 세기 맞추기"},
    {"rename_player_hint", "새 이름을 넣고 ‘바꾸기’를 누르세요."},
    {"add_confirm", "넣기"},
    {"rename_confirm", "바꾸기"},
    {"cancel", "취소"},
    {"added_on", "처음 넣은 날:"},
    {"last_played_on", "마지막으로 한 날:"},
    {"never_played", "아직 하지 않았습니다."},
    {"remove_player", "지우기"},
    {"remove_question", "님을 지울까요?"},
    {"remove_explained", "이름과, 누가 어느 게임을 했는지가 지워집니다."},
    {"remove_keeps_games", "게임 기록은 이름 없이 남습니다."},
    {"keep_player", "지우지 않기"},
    {"name_empty", "이름을 넣어 주세요."},
    {"name_too_long", "이름이 너무 깁니다. 30자까지 넣을 수 있습니다."},
    {"name_not_text", "이름에 쓸 수 없는 글자가 있습니다."},
    {"name_guest_word", "‘손님’은 이름으로 쓸 수 없습니다."},
    {"name_taken", "같은 이름이 이미 있습니다."},
    {"name_missing", "그 이름은 이미 지워졌습니다."},
    {"name_not_saved", "저장하지 못했습니다. 기록 폴더를 확인해 주세요."},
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
    // The check-up: the menu's button and its line, the play screen's
    // heading, and its end (no score: it measures, it does not train).
    {"checkup", "표정 읽기 확인"},
    {"press_k", "K: 표정 읽기 확인"},
    {"last_checkup", "지난 확인: {date}"},
    {"checkup_never", "아직 표정 읽기 확인을 하지 않았습니다."},
    {"checkup_due", "다시 확인할 때가 되었습니다."},
    {"checkup_thanks", "수고하셨습니다"},
    {"checkup_done", "표정 읽기 확인을 마쳤습니다."},
};

// Zero or a negative count gives an empty string, so there is no note when nothing waits. A count
// of 3 gives two lines, the first beginning "기록 3개를".
std::string waiting_rows_note(int count) {
    if (count <= 0) return {};
    return "기록 " + std::to_string(count) + "개를 아직 저장하지 못했습니다.\n기록 파일을 열어 둔 프로그램을 닫으면 곧 저장됩니다.";
}

// An unknown key comes back as its own text, so a misspelled key shows up on the screen as that
// key instead of leaving a blank or failing.
std::string LanguageManager::get_text(std::string_view key) const {
    for (const Translation& entry : TRANSLATIONS) {
        if (entry.key == key) return std::string(entry.text);
    }
    return std::string(key);
}

// For "right_answer" with mood set to "슬픔" the result is "정답은 슬픔입니다." A mark that no filler names
// stays in the text with its braces, and a filler whose mark is absent changes nothing.
std::string LanguageManager::get_text(std::string_view key, const Fillers& fillers) const {
    std::string text = get_text(key);
    // Fillers work one after another on the same text, so a value that itself contains the mark of
    // a later filler is filled in turn.
    for (const auto& [name, value] : fillers) {
        // Round brackets are needed: with curly ones, 1 and '{' would be taken as two characters
        // of a list, not as one brace.
        std::string mark(1, '{');
        mark.append(name).push_back('}');
        // The search goes on behind the inserted value, so a value containing its own mark cannot
        // loop forever, and a mark that appears twice is replaced twice. In UTF-8, "정답은 " takes 10
        // bytes, so {mood} is found at 10, and after the 6 bytes of "슬픔" the search resumes at 16.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// Sets the same language on every call and returns a line saying so. get_text does not read
// current_language, so the texts it finds stay as they are.
std::string LanguageManager::toggle_language() {
    current_language = "ko";
    return "한글 안내를 사용합니다.";
}

}  // namespace gamedata
