#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/choice_contract.h"
#include "engine/game_state.h"
#include "gfx/color.h"
#include "gfx/rect.h"
#include "residents/resident_list.h"
#include "screens/residents_view.h"
#include "screens/ui_renderer.h"

// What one frame shows, as one value: the frame drawer reads nothing else,
// so a frame equal to the last one shown looks the same and need not be
// drawn again. Only the part for the frame's state is filled in.
namespace engine {

// Which screen the player is on, as reading aloud tells screens apart: each
// question, each answer's message and each summary is one of its own.
struct ScreenKey {
    GameState state = GameState::menu;
    int level = 0;
    int question = 0;
    int answers = 0;
    std::size_t study_index = 0;
    bool study_phase = false;
    friend bool operator==(const ScreenKey&, const ScreenKey&) = default;
};

struct MenuView {
    screens::ReadAloudSwitch read_aloud = screens::ReadAloudSwitch::off;
    // Who plays, the level their unfinished game goes on at, and the line on
    // their last check-up while one is offered: in the page's record too.
    std::optional<residents::Resident> player;
    std::optional<int> continue_level;
    std::optional<std::string> checkup_line;
    // The desktop's own parts: the pages for who plays while one is open,
    // else the menu's buttons (the page has its own).
    bool desktop = false;
    std::optional<screens::ResidentsScene> residents;
    std::optional<std::size_t> residents_focus;
    std::vector<screens::ResidentButton> buttons;
    std::optional<std::size_t> focus;
    friend bool operator==(const MenuView&, const MenuView&) = default;
};

struct FeedbackView {
    std::string text;
    gfx::Color color;
    friend bool operator==(const FeedbackView&, const FeedbackView&) = default;
};

// The play screen: a study screen of the level, or a question.
struct PlayView {
    LevelInfo info;
    std::optional<StudyScreen> study_screen;
    std::size_t study_number = 0;  // 1-based
    std::size_t study_count = 0;
    std::optional<ChoiceTrial> trial;
    // How much of its expression the face shows, 0 to 1.
    double face_shown = 1.0;
    // The face is not on the screen (a picture file not there yet): the
    // answers are greyed and take no press.
    bool face_unseen = false;
    bool study_phase = false;
    bool checkup = false;
    gfx::Rect board;
    gfx::Rect prompt;
    std::vector<gfx::Rect> options;
    // "처음 화면으로" in the top bar (the desktop).
    std::optional<gfx::Rect> back;
    bool back_focused = false;
    // The answer with the focus ring, while the ring shows.
    std::optional<int> focus;
    // "다시 듣기", while reading aloud is on.
    std::optional<gfx::Rect> read_again;
    // After a wrong answer, during its message: the right answer's button.
    std::optional<int> revealed;
    std::optional<FeedbackView> feedback;
    friend bool operator==(const PlayView&, const PlayView&) = default;
};

struct FrameView {
    ScreenKey screen;
    std::string staff_note;
    MenuView menu;
    PlayView play;
    // The level's or the game's summary lines.
    std::vector<std::string> summary;
    bool checkup_finished = false;
    // "처음 화면으로" on the level-complete screen (the desktop).
    std::optional<gfx::Rect> level_back;
    bool level_back_focused = false;
    long long license_scroll = 0;
    friend bool operator==(const FrameView&, const FrameView&) = default;
};

}  // namespace engine
