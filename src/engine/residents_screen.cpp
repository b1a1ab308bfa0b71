/*
 * Runs the pages for choosing, adding, renaming and removing a resident as a small state machine.
 * Keys and presses find a button of the current scene and pass it to _activate(), which changes
 * the residents or moves on through _show(). That sets page, problem and focus, then _rebuild()
 * makes the scene anew from the members, so the scene is a result and not a place to keep state.
 * Typed and composing text change their own members and rebuild directly, without touching the
 * focus.
 */
#include "engine/residents_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gfx/keys.h"
#include "ui/focus.h"

namespace engine {

namespace {

namespace keys = gfx::keys;
using screens::ResidentAction;

// Far more than a name may have: what is typed beyond it is not taken.
constexpr std::size_t MAX_TYPED_CHARACTERS = 2 * residents::MAX_NAME_CHARACTERS;

bool is_arrow(int key) { return key == keys::LEFT || key == keys::RIGHT || key == keys::UP || key == keys::DOWN; }

}  // namespace

ResidentsScreen::ResidentsScreen(residents::Residents& residents, const gamedata::ScreenSettings& settings,
                                 const gamedata::LanguageManager& lang, std::function<std::string()> now)
    : residents_(residents), settings_(settings), lang_(lang), now_(std::move(now)) {}

void ResidentsScreen::open() {
    // The list is read before _show() builds the chooser from it.
    residents_.refresh();
    editing_ = false;
    list_page_ = 0;
    _show(Page::choose);
}

void ResidentsScreen::close() {
    page_ = Page::closed;
    typed_.clear();
    composing_.clear();
    // With no buttons left, a later press() finds nothing to activate.
    scene_ = {};
}

std::optional<std::size_t> ResidentsScreen::focus() const {
    if (page_ == Page::name_entry || scene_.buttons.empty()) return std::nullopt;
    return focus_;
}

bool ResidentsScreen::key(int key) {
    if (page_ == Page::closed) return false;
    if (page_ == Page::name_entry) {
        // While the input method composes, these keys are its own.
        if (!composing_.empty()) return false;
        if (key == keys::RETURN) {
            _confirm_name();
        } else if (key == keys::ESCAPE) {
            // Leaves the typed text unused: a rename goes back to the person, a new name to the
            // chooser.
            _show(renaming_ ? Page::person : Page::choose);
        } else if (key == keys::BACKSPACE && !typed_.empty()) {
            typed_ = residents::without_last_character(typed_);
            problem_ = residents::NameProblem::none;
            _rebuild();
        } else {
            return false;
        }
        return true;
    }
    if (is_arrow(key)) {
        std::vector<gfx::Rect> rects;
        for (const screens::ResidentButton& button : scene_.buttons) rects.push_back(button.rect);
        const std::size_t moved = static_cast<std::size_t>(ui::move_rect_focus(rects, static_cast<int>(focus_), key));
        // The exchange yields the old index, so the answer is true only if the ring moved.
        return std::exchange(focus_, moved) != moved;
    }
    if ((key == keys::SPACE || key == keys::RETURN) && focus_ < scene_.buttons.size()) {
        _activate(scene_.buttons[focus_]);
        return true;
    }
    if (key == keys::ESCAPE) {
        // Escape undoes one step at a time: in the staff's mode the first one ends that mode and
        // the next closes the chooser.
        if (page_ == Page::choose && editing_) {
            editing_ = false;
            _show(Page::choose);
        } else if (page_ == Page::choose) {
            close();
        } else {
            _show(page_ == Page::confirm_remove ? Page::person : Page::choose);
        }
        return true;
    }
    if (page_ == Page::choose && (key == keys::PAGE_UP || key == keys::PAGE_DOWN)) {
        const std::size_t pages = screens::chooser_page_count(residents_.list().size());
        // Pages count from 0 and stop at both ends. With 3 pages, PAGE_DOWN on page 2 gives min(3,
        // 2) = 2, which equals the current page and so answers false.
        const std::size_t wanted = key == keys::PAGE_UP ? (list_page_ > 0 ? list_page_ - 1 : 0)
                                                        : std::min(list_page_ + 1, pages - 1);
        if (wanted == list_page_) return false;
        list_page_ = wanted;
        _show(Page::choose);
        return true;
    }
    return false;
}

bool ResidentsScreen::press(gfx::Point at) {
    for (const screens::ResidentButton& button : scene_.buttons) {
        if (button.rect.contains(at)) {
            _activate(button);
            // Return at once: _activate() may have replaced the button list this loop walks
            // through.
            return true;
        }
    }
    return false;
}

bool ResidentsScreen::text_typed(std::string_view text) {
    if (page_ != Page::name_entry) return false;
    // Finished text takes the place of what was being composed, which would otherwise show beside
    // it.
    composing_.clear();
    for (std::size_t i = 0; i < text.size() && residents::character_count(typed_) < MAX_TYPED_CHARACTERS;) {
        // Takes one whole UTF-8 character at a time, so the limit cannot cut through one. Bytes of
        // the form 10xxxxxx continue a character: for "가", three bytes long, end moves from 1 to 3
        // before the piece is added.
        std::size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        typed_ += text.substr(i, end - i);
        i = end;
    }
    problem_ = residents::NameProblem::none;
    _rebuild();
    return true;
}

bool ResidentsScreen::text_composing(std::string_view text) {
    if (page_ != Page::name_entry || composing_ == text) return false;
    composing_ = text;
    _rebuild();
    return true;
}

// The button is taken by value because most actions rebuild scene_, which would destroy the button
// a reference pointed to.
void ResidentsScreen::_activate(screens::ResidentButton button) {
    switch (button.action) {
        case ResidentAction::person: {
            const std::vector<residents::Resident>& list = residents_.list();
            // The index dates from when the scene was built, so it is checked against the list as
            // it is now.
            if (button.person >= list.size()) return;
            const std::string name = list[button.person].name;
            // The same name button has two meanings: in the staff's mode it opens the person's
            // page, otherwise it chooses who plays.
            if (editing_) {
                selected_ = name;
                _show(Page::person);
                return;
            }
            const residents::NameProblem problem = residents_.choose(name);
            if (problem == residents::NameProblem::none) close();
            else _show(Page::choose, problem);
            return;
        }
        case ResidentAction::guest:
            residents_.choose_guest();
            close();
            return;
        case ResidentAction::add:
            renaming_ = false;
            typed_.clear();
            _show(Page::name_entry);
            return;
        case ResidentAction::edit:
            editing_ = !editing_;
            _show(Page::choose);
            return;
        case ResidentAction::previous_page:
            if (list_page_ > 0) --list_page_;
            _show(Page::choose);
            return;
        case ResidentAction::next_page:
            // May step past the end; _rebuild() brings it back to the last page.
            ++list_page_;
            _show(Page::choose);
            return;
        case ResidentAction::back:
            if (page_ == Page::choose) close();
            else _show(Page::choose);
            return;
        case ResidentAction::rename:
            renaming_ = true;
            // A rename starts from the present name, while adding starts empty.
            typed_ = selected_;
            _show(Page::name_entry);
            return;
        case ResidentAction::remove:
            _show(Page::confirm_remove);
            return;
        case ResidentAction::adapt_strength: {
            const residents::Resident* person = residents::find_resident(residents_.list(), selected_);
            if (!person) return;
            const residents::NameProblem problem = residents_.set_adapt_strength(selected_, !person->adapt_strength);
            // The page stays the same, so the focus remains on the switch just pressed, and the
            // scene is rebuilt from the list with any problem shown.
            _show(Page::person, problem);
            return;
        }
        case ResidentAction::confirm:
            // Two pages share this action: typing a name and the question before a removal.
            if (page_ == Page::name_entry) {
                _confirm_name();
            } else {
                // The result of remove() goes straight in as the chooser's problem, none when it
                // succeeded.
                _show(Page::choose, residents_.remove(selected_));
            }
            return;
        case ResidentAction::cancel:
            // Only a new name has no person to go back to; a rename or a removal returns to the
            // person's page.
            _show(page_ == Page::name_entry && !renaming_ ? Page::choose : Page::person);
            return;
        case ResidentAction::start_game:
        case ResidentAction::choose_player:
        case ResidentAction::continue_game:
        case ResidentAction::checkup:
            return;  // the menu's own buttons
    }
}

// A refused name keeps the page and typed_, so the player can correct it instead of typing it
// again.
void ResidentsScreen::_confirm_name() {
    composing_.clear();
    if (renaming_) {
        const residents::NameProblem problem = residents_.rename(selected_, typed_);
        if (problem != residents::NameProblem::none) {
            _show(Page::name_entry, problem);
            return;
        }
        // Must follow the rename in its cleaned form: the person's page looks the resident up by
        // selected_, and a name not found would send the player back to the chooser with a
        // "missing" problem.
        selected_ = residents::clean_name(typed_).name;
        _show(Page::person);
        return;
    }
    const residents::NameProblem problem = residents_.add_and_choose(typed_, now_());
    if (problem == residents::NameProblem::none) close();
    else _show(Page::name_entry, problem);
}

// The one way pages change. Since problem defaults to none, moving on also clears an older
// message. Focus survives a redraw of the same page, except on the chooser, where it returns to
// the first button.
void ResidentsScreen::_show(Page page, residents::NameProblem problem) {
    const bool same_page = page == page_;
    page_ = page;
    problem_ = problem;
    if (page != Page::name_entry) composing_.clear();
    // The removal's question starts on "keep": a stray Return keeps the person.
    if (!same_page || page == Page::choose) focus_ = page == Page::confirm_remove ? 1 : 0;
    _rebuild();
}

void ResidentsScreen::_rebuild() {
    const std::vector<residents::Resident>& list = residents_.list();
    switch (page_) {
        case Page::closed:
            scene_ = {};
            return;
        case Page::choose: {
            // The list may have shrunk since the page was set. This relies on a page count of at
            // least 1 even for an empty list, as 0 - 1 would wrap round.
            list_page_ = std::min(list_page_, screens::chooser_page_count(list.size()) - 1);
            std::optional<std::string_view> current;
            if (residents_.current()) current = residents_.current()->name;
            scene_ = screens::chooser_scene(settings_, lang_, list, current, list_page_, editing_);
            break;
        }
        case Page::person: {
            const residents::Resident* person = residents::find_resident(list, selected_);
            if (!person) {
                // The person is no longer in the list. The nested call builds the chooser and its
                // message in full, and it cannot come back here because the chooser's branch never
                // calls _show().
                _show(Page::choose, residents::NameProblem::missing);
                return;
            }
            scene_ = screens::person_scene(settings_, lang_, *person);
            break;
        }
        case Page::name_entry:
            scene_ = screens::name_entry_scene(settings_, lang_, renaming_);
            scene_.typed = typed_;
            scene_.composing = composing_;
            break;
        case Page::confirm_remove:
            scene_ = screens::remove_scene(settings_, lang_, selected_);
            break;
    }
    // Comes after the switch, since each branch replaces the whole scene.
    scene_.problem = screens::problem_text(lang_, problem_);
    // A rebuilt scene can have fewer buttons than before. With none at all the focus is still 0,
    // so key() checks the size before using it.
    if (focus_ >= scene_.buttons.size()) focus_ = 0;
}

// The separator keeps neighbouring texts apart: typed "ab" with nothing composing differs from
// typed "a" with "b" composing. The residents' version stands in for the list itself.
std::string ResidentsScreen::signature() const {
    std::string s = std::to_string(static_cast<int>(page_));
    for (const auto& part : {std::to_string(editing_), std::to_string(list_page_), std::to_string(focus_),
                             std::to_string(static_cast<int>(problem_)), std::to_string(residents_.version()),
                             selected_, typed_, composing_}) {
        s += '\x1f';
        s += part;
    }
    return s;
}

}  // namespace engine
