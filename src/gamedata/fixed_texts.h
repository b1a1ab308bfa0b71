#pragma once

#include <string_view>

// The fixed lines that the engine and the browser's page show besides the
// text table of language.cpp: the score lines, the play screen's wait for a
// face and the page's dialogs. With that table, these are all of the game's
// texts that a player reads; the page receives them in its state record and
// its texts record (browser/page_texts.h) and adds only the words of its own
// controls.
namespace gamedata {

// Before "4 / 5" on the level-complete screen and "87 / 100" on the
// game-complete screen.
inline constexpr std::string_view LEVEL_SCORE_LABEL = "이번 단계 점수";
inline constexpr std::string_view GAME_SCORE_LABEL = "전체 점수";

// The play screen's instruction while the question's face is not on the
// screen yet (in the browser, before the faces have come); its answers wait.
inline constexpr std::string_view WAITING_FOR_FACE = "얼굴 그림을 불러오고 있습니다.";

// The one name of going back to the menu, on every page button that does.
inline constexpr std::string_view BACK_TO_MENU = "처음 화면으로";

// A kind of page dialog. Its name is an upper-case ASCII word that the state
// record sends as the dialog's kicker, and by which the page looks up the
// rest: the Korean heading it shows above the title, and the hint for a
// finger, which names no keys (empty when the dialog's own hint names none).
struct DialogKind {
    std::string_view name;
    std::string_view kicker;
    std::string_view touch_body;
};

// The level-complete dialog after the last level shares its name, so its
// hint for a finger suits both: the button goes on to the next level or to
// the closing screen.
inline constexpr DialogKind LEVEL_COMPLETE_DIALOG{"ROUND CLEAR", "단계 완료", "버튼을 누르면 계속 진행합니다."};
inline constexpr DialogKind GAME_COMPLETE_DIALOG{"COMPLETE", "게임 완료", ""};
inline constexpr DialogKind GUIDE_DIALOG{"GUIDE", "도움말", "‘처음 화면으로’를 누르면 빠져나옵니다."};
inline constexpr DialogKind CHECKUP_DIALOG{"CHECKUP", "표정 읽기 확인", ""};
inline constexpr DialogKind DIALOG_KINDS[] = {LEVEL_COMPLETE_DIALOG, GAME_COMPLETE_DIALOG, GUIDE_DIALOG, CHECKUP_DIALOG};

// The dialogs' own texts; the hints name the keys that also work.
inline constexpr std::string_view LEVEL_COMPLETE_TITLE = "단계를 마쳤습니다";
inline constexpr std::string_view LEVEL_COMPLETE_BODY = "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
inline constexpr std::string_view NEXT_LEVEL_LABEL = "다음 단계";
inline constexpr std::string_view LAST_LEVEL_COMPLETE_TITLE = "마지막 단계를 마쳤습니다";
inline constexpr std::string_view LAST_LEVEL_COMPLETE_BODY = "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.";
inline constexpr std::string_view FINISH_LABEL = "마무리 보기";
inline constexpr std::string_view GAME_COMPLETE_TITLE = "모든 단계를 마쳤습니다";
inline constexpr std::string_view GAME_COMPLETE_BODY = "처음 화면으로 돌아가면 다시 처음부터 시작할 수 있습니다.";
// The guide dialog's title is the text table's "license_title".
inline constexpr std::string_view GUIDE_BODY = "‘처음 화면으로’ 버튼이나 Esc 키로 빠져나올 수 있습니다.";

}  // namespace gamedata
