#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gamedata/constants.h"
#include "gamedata/language.h"
#include "gfx/rect.h"
#include "residents/residents.h"
#include "screens/residents_view.h"

namespace engine {

// The pages the desktop menu opens for who is playing: the chooser (a name,
// a guest, a new name, the staff's mode), a person's page (rename, remove),
// typing a name, and the question before a removal. Mouse, touch and keys
// (the arrows move the focus ring, Space and Return press, Escape goes back)
// all work on every page; a name is typed through the system's input method.
class ResidentsScreen {
public:
    enum class Page { closed, choose, person, name_entry, confirm_remove };

    // now: the local time text a person is added at.
    ResidentsScreen(residents::Residents& residents, const gamedata::ScreenSettings& settings,
                    const gamedata::LanguageManager& lang, std::function<std::string()> now);

    bool is_open() const { return page_ != Page::closed; }
    Page page() const { return page_; }
    // A name is being typed: the system's text input is to be on.
    bool wants_text() const { return page_ == Page::name_entry; }
    // The chooser, with the list read afresh.
    void open();
    void close();

    // Each answers whether what the screen shows changed.
    bool key(int key);
    bool press(gfx::Point at);
    bool text_typed(std::string_view text);
    bool text_composing(std::string_view text);

    const screens::ResidentsScene& scene() const { return scene_; }
    // The focused button; nothing while a name is typed (Return and Escape
    // stand for the two buttons there).
    std::optional<std::size_t> focus() const;
    // Everything the page's picture depends on.
    std::string signature() const;

private:
    void _activate(screens::ResidentButton button);
    void _confirm_name();
    void _show(Page page, residents::NameProblem problem = residents::NameProblem::none);
    void _rebuild();

    residents::Residents& residents_;
    const gamedata::ScreenSettings& settings_;
    const gamedata::LanguageManager& lang_;
    std::function<std::string()> now_;
    Page page_ = Page::closed;
    bool editing_ = false;
    std::size_t list_page_ = 0;
    bool renaming_ = false;
    std::string selected_;  // the person of the person, rename and remove pages
    std::string typed_;
    std::string composing_;
    residents::NameProblem problem_ = residents::NameProblem::none;
    std::size_t focus_ = 0;
    screens::ResidentsScene scene_;
};

}  // namespace engine
