#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/constants.h"
#include "gamedata/language.h"
#include "gfx/rect.h"
#include "residents/residents.h"
#include "screens/ui_renderer.h"

// The desktop's screens for who is playing: the line and the two buttons the
// menu gains, and the pages for choosing, adding, renaming and removing a
// person. What a page shows is a scene, laid out here from the screen size
// and drawn here; which page shows is decided by the engine.
namespace screens {

enum class ResidentAction {
    start_game,     // menu: a new game
    choose_player,  // menu: to the chooser
    continue_game,  // menu: the chosen person's unfinished game
    checkup,        // menu: the chosen person's check-up
    person,         // a name on the chooser
    guest,
    add,
    edit,           // the staff's mode: a name opens its person page
    previous_page,
    next_page,
    back,
    rename,
    remove,
    confirm,        // add or rename with the name typed; remove for good
    cancel,
    adapt_strength,  // a person's page: the staff's switch "표정 세기 맞추기"
};

struct ResidentButton {
    ResidentAction action;
    std::string label;
    gfx::Rect rect;
    std::size_t person = 0;  // person: the index in the list shown
    bool current = false;    // person: the one playing now
    bool danger = false;     // remove: drawn in the error colour
    bool small = false;      // a row of the page's tools, in the smaller type
};

// Everything one residents' page shows.
struct ResidentsScene {
    std::string title;
    std::vector<std::string> lines;
    std::vector<ResidentButton> buttons;
    std::string note;          // the page's number, or that the list is empty
    gfx::Point note_at;        // the note's centre
    std::string problem;       // why the last action did not happen
    bool has_field = false;    // a name being typed
    gfx::Rect field;
    std::string typed;
    std::string composing;     // what the input method is still building
    bool editing = false;
};

// How many names one page of the chooser holds: 4 columns of 3 rows.
inline constexpr std::size_t NAMES_PER_PAGE = 12;

// "오늘 하시는 분: 김순자"; the guest's word for nobody.
std::string player_line(const gamedata::LanguageManager& lang, const std::optional<residents::Resident>& current);
// "이어서 하기 (3단계부터)".
std::string continue_label(const gamedata::LanguageManager& lang, int level);
// The line under the start button: what it does, and its keys.
std::string menu_start_line(const gamedata::LanguageManager& lang);
// The text of a problem; empty for none.
std::string problem_text(const gamedata::LanguageManager& lang, residents::NameProblem problem);

// The menu's buttons in their focus order: the start button, large, then
// choosing who plays, and continuing when there is a game to go on with.
// And the check-up, when it is offered (a named resident is chosen).
std::vector<ResidentButton> menu_buttons(const gamedata::ScreenSettings& settings, const gamedata::LanguageManager& lang,
                                         std::optional<int> continue_level, bool checkup = false);

// The chooser's page `page` (0-based) of the list in the order given.
ResidentsScene chooser_scene(const gamedata::ScreenSettings& settings, const gamedata::LanguageManager& lang,
                             const std::vector<residents::Resident>& list, std::optional<std::string_view> current,
                             std::size_t page, bool editing);
std::size_t chooser_page_count(std::size_t names);
ResidentsScene person_scene(const gamedata::ScreenSettings& settings, const gamedata::LanguageManager& lang,
                            const residents::Resident& person);
ResidentsScene name_entry_scene(const gamedata::ScreenSettings& settings, const gamedata::LanguageManager& lang, bool renaming);
ResidentsScene remove_scene(const gamedata::ScreenSettings& settings, const gamedata::LanguageManager& lang, std::string_view name);

class ResidentsView {
public:
    explicit ResidentsView(const UIRenderer& renderer) : renderer_(renderer) {}

    // The menu's part: who plays today and the menu's buttons, under the
    // subtitle, each row with its line under it; the ring around the
    // focused button while the keyboard is in use; the check-up's line (when
    // its last was) under the keys, when it is offered.
    void draw_menu_part(const std::optional<residents::Resident>& current, const std::vector<ResidentButton>& buttons,
                        bool can_continue, std::optional<std::size_t> focus = std::nullopt,
                        const std::optional<std::string>& checkup_line = std::nullopt) const;
    // A whole residents' page; the ring around the focused button while the
    // keyboard is in use. Returns where a name field's caret stands.
    std::optional<gfx::Rect> draw(const ResidentsScene& scene, std::optional<std::size_t> focus) const;

private:
    void _draw_button(const ResidentButton& button, bool editing) const;
    const UIRenderer& renderer_;
};

}  // namespace screens
