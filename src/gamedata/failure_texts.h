#pragma once

#include <string_view>

// What the desktop program says when it cannot go on: a calm Korean box for
// the player, and one English line on standard error for the staff or a
// script, saying what failed and what to do.
namespace gamedata {

inline constexpr std::string_view FAILURE_BOX_TITLE = "온다리";

struct FailureText {
    std::string_view box_text;
    // "ondari: <what_failed> (<the system's reason>). <what_to_do>"
    std::string_view what_failed;
    std::string_view what_to_do;
};

// No screen could be opened: no display, or none the program may use.
inline constexpr FailureText NO_SCREEN_TEXT{
    "화면을 열 수 없어 게임을 시작하지 못했습니다.\n"
    "컴퓨터를 다시 켠 뒤 게임을 다시 시작해 주세요.\n"
    "계속되면 담당자에게 알려 주세요.",
    "could not start: no screen could be opened",
    "Start Ondari on the computer's own desktop; a text-only or remote login without a display has no "
    "screen for it.",
};

// The screen opened, but the window or what it needs could not be made.
inline constexpr FailureText START_FAILED_TEXT{
    "게임을 시작하지 못했습니다.\n"
    "프로그램을 다시 설치하거나 압축을 다시 푼 뒤 시작해 주세요.\n"
    "계속되면 담당자에게 알려 주세요.",
    "could not start",
    "Install or unpack Ondari again, with its assets folder beside the program, and start it again.",
};

// A frame failed during play; the open game was closed as stopped.
inline constexpr FailureText FRAME_FAILED_TEXT{
    "문제가 생겨 게임을 멈췄습니다.\n"
    "게임을 다시 시작해 주세요.\n"
    "계속되면 담당자에게 알려 주세요.",
    "stopped by a failure during play",
    "A game in progress was logged as stopped; start Ondari again.",
};

}  // namespace gamedata
