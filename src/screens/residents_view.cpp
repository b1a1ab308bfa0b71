/*
 * Lays out and draws the pages for choosing and editing who plays, and the menu's share of the
 * same. The scene functions turn the screen size, the texts and the residents into titles, lines
 * and buttons with finished rectangles, without drawing. ResidentsView then paints a scene or the
 * menu's buttons through one shared button routine. Focus is an index into the button vector, so
 * the order in which buttons are added is also the order the keyboard's focus refers to.
 */
#include "screens/residents_view.h"

#include <algorithm>

#include "ui/focus.h"
#include "ui/text_field.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace screens {

namespace {

constexpr int GAP = 20;  // between the buttons of a row
// Columns times rows must equal NAMES_PER_PAGE (4 * 3 = 12): chooser_scene() takes that many names
// and works out their rows from the columns alone, so a larger page would run into the arrows.
constexpr int GRID_COLUMNS = 4;
constexpr int GRID_ROWS = 3;
constexpr int GRID_TOP = 170;
constexpr int PAGE_BUTTON_HEIGHT = 110;
constexpr int MENU_BUTTON_WIDTH = 560;
// The centre of the line, unlike the TOP values, which are upper edges.
constexpr int MENU_PLAYER_LINE_Y = 262;
// The start button, large and first; the line that explains it just under.
constexpr int MENU_START_TOP = 300;
constexpr int MENU_START_WIDTH = 640;
constexpr int MENU_START_HEIGHT = 104;
constexpr int MENU_START_LINE_GAP = 8;
// The row for who plays, below.
constexpr int MENU_BUTTONS_TOP = 466;
// The row ends at 466 + 84 = 550, and the line of keys starts 8 below it, at 558.
constexpr int MENU_BUTTON_HEIGHT = 84;

// The width every page uses, centred: as the play screen's board, a little wider.
gfx::Rect content_area(const gamedata::ScreenSettings& s) {
    // Leaves at least 40 at each side: a screen 1024 wide gives 944 starting at 40, one 1920 wide
    // gives 1280 starting at 320.
    const int width = std::min(1280, s.SCREEN_WIDTH - 80);
    return {(s.SCREEN_WIDTH - width) / 2, 0, width, s.SCREEN_HEIGHT};
}


// count buttons of equal width side by side, centred on the screen.
std::vector<gfx::Rect> centred_row(const gamedata::ScreenSettings& s, int count, int width, int top, int height) {
    // The width asked for is an upper limit. Three buttons of 560 in an area of 1280 shrink to
    // (1280 - 40) / 3 = 413, while two keep their 560. count must be at least 1, because it is the
    // divisor.
    const int area = content_area(s).width;
    width = std::min(width, (area - GAP * (count - 1)) / count);
    const int total = count * width + (count - 1) * GAP;
    int x = (s.SCREEN_WIDTH - total) / 2;
    std::vector<gfx::Rect> rects;
    for (int i = 0; i < count; ++i, x += width + GAP) rects.push_back({x, top, width, height});
    return rects;
}

// Two buttons side by side in the middle of a page: the page's choice.
std::vector<ResidentButton> page_buttons(const gamedata::ScreenSettings& s, std::vector<ResidentButton> buttons, int top) {
    // The buttons arrive with empty rectangles and are placed here in their given order. Three of
    // them at 340 take 1060 with the gaps; a narrower content area makes them shrink together.
    const std::vector<gfx::Rect> rects =
        centred_row(s, static_cast<int>(buttons.size()), 340, top, PAGE_BUTTON_HEIGHT);
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i].rect = rects[i];
    return buttons;
}

// Keeps the first ten characters, the date in a time written like 2024-05-01 09:30. A shorter or
// empty text comes back whole, as substr from 0 does not throw.
std::string day_of(std::string_view local_time) { return std::string(local_time.substr(0, 10)); }

}  // namespace

std::string player_line(const gamedata::LanguageManager& lang, const std::optional<residents::Resident>& current) {
    return lang.get_text("player_today") + " " + (current ? current->name : lang.get_text("guest"));
}

std::string continue_label(const gamedata::LanguageManager& lang, int level) {
    return lang.get_text("continue_game") + " (" + std::to_string(level) + lang.get_text("continue_from") + ")";
}

std::string problem_text(const gamedata::LanguageManager& lang, residents::NameProblem problem) {
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when a problem is added. The return below covers a value outside the enumeration.
    switch (problem) {
        case residents::NameProblem::none: return {};
        case residents::NameProblem::empty: return lang.get_text("name_empty");
        case residents::NameProblem::too_long: return lang.get_text("name_too_long");
        case residents::NameProblem::not_text: return lang.get_text("name_not_text");
        case residents::NameProblem::guest_word: return lang.get_text("name_guest_word");
        case residents::NameProblem::taken: return lang.get_text("name_taken");
        case residents::NameProblem::missing: return lang.get_text("name_missing");
        case residents::NameProblem::not_saved: return lang.get_text("name_not_saved");
    }
    return {};
}

std::vector<ResidentButton> menu_buttons(const gamedata::ScreenSettings& s, const gamedata::LanguageManager& lang,
                                         std::optional<int> continue_level, bool checkup) {
    // The start button stays at index 0 and gets its rectangle at once, from a row of its own. The
    // others wait for theirs until it is known how many share the lower row.
    std::vector<ResidentButton> buttons{{ResidentAction::start_game, lang.get_text("start_game"),
                                         centred_row(s, 1, MENU_START_WIDTH, MENU_START_TOP, MENU_START_HEIGHT)[0]},
                                        {ResidentAction::choose_player, lang.get_text("choose_player"), {}}};
    if (continue_level) buttons.push_back({ResidentAction::continue_game, continue_label(lang, *continue_level), {}});
    if (checkup) buttons.push_back({ResidentAction::checkup, lang.get_text("checkup"), {}});
    // One to three buttons share this row, since choose_player is present in each case. That also
    // keeps the count given to centred_row() above zero.
    const std::vector<gfx::Rect> rects = centred_row(s, static_cast<int>(buttons.size()) - 1, MENU_BUTTON_WIDTH,
                                                     MENU_BUTTONS_TOP, MENU_BUTTON_HEIGHT);
    // Offset by one, because the start button has no place in rects.
    for (std::size_t i = 1; i < buttons.size(); ++i) buttons[i].rect = rects[i - 1];
    return buttons;
}

std::size_t chooser_page_count(std::size_t names) {
    // Rounds up: 12 names give 1 page and 13 give (13 + 11) / 12 = 2. An empty list still counts
    // as one page, so that subtracting 1 from the result cannot wrap round.
    return std::max<std::size_t>(1, (names + NAMES_PER_PAGE - 1) / NAMES_PER_PAGE);
}

namespace {

// The chooser's grid of names, its row of page arrows and its bottom row
// share four columns, so that the arrow keys go straight up, down and across.
struct ChooserGrid {
    gfx::Rect area;
    int gap;
    int cell_w;
    int cell_h;
    int pages_top;   // the row of the page arrows and the page's number
    int pages_h;
    int bottom_top;  // the page's choices
    int bottom_h;

    // Works from the bottom edge upwards, so the order of the assignments matters: pages_top needs
    // bottom_top, and cell_h needs pages_top. At a height of 1080 the bottom row starts at 1080 -
    // 96 - 36 = 948 and the arrows at 948 - 20 - 84 = 844.
    explicit ChooserGrid(const gamedata::ScreenSettings& s) : area(content_area(s)) {
        const bool large = s.SCREEN_HEIGHT >= 900;
        gap = large ? 20 : 16;
        bottom_h = large ? 96 : 84;
        pages_h = large ? 84 : 80;
        bottom_top = s.SCREEN_HEIGHT - bottom_h - 36;
        pages_top = bottom_top - gap - pages_h;
        cell_w = (area.width - gap * (GRID_COLUMNS - 1)) / GRID_COLUMNS;
        // The names share what is left between GRID_TOP and the arrows, up to 140 each. At a
        // height of 720 that is (504 - 16 - 170 - 32) / 3 = 95; at 1080 there would be room for
        // 204, so the limit of 140 applies.
        cell_h = std::min(140, (pages_top - gap - GRID_TOP - gap * (GRID_ROWS - 1)) / GRID_ROWS);
    }
    int column_x(int column) const { return area.x + column * (cell_w + gap); }
};

}  // namespace

ResidentsScene chooser_scene(const gamedata::ScreenSettings& s, const gamedata::LanguageManager& lang,
                             const std::vector<residents::Resident>& list, std::optional<std::string_view> current,
                             std::size_t page, bool editing) {
    ResidentsScene scene;
    scene.editing = editing;
    scene.title = lang.get_text(editing ? "edit_players_title" : "who_plays");
    scene.lines = {lang.get_text(editing ? "edit_players_hint" : "who_plays_hint")};

    const ChooserGrid grid(s);
    const std::size_t pages = chooser_page_count(list.size());
    // The page asked for may lie past the end, for example after a removal has shortened the list;
    // the last page is shown then.
    page = std::min(page, pages - 1);
    const std::size_t first = page * NAMES_PER_PAGE;
    for (std::size_t i = first; i < list.size() && i < first + NAMES_PER_PAGE; ++i) {
        const int cell = static_cast<int>(i - first);
        // Cells fill row by row: cell 6 goes to column 2 of row 1, both counted from 0.
        const gfx::Rect rect{grid.column_x(cell % GRID_COLUMNS), GRID_TOP + (cell / GRID_COLUMNS) * (grid.cell_h + grid.gap),
                             grid.cell_w, grid.cell_h};
        // The button carries the index in the whole list, not the cell: the first name on the
        // second page has 12. It therefore fits only the list in the order given here. The person
        // playing is recognised by name.
        scene.buttons.push_back({ResidentAction::person, list[i].name, rect, i, current && *current == list[i].name});
    }
    // The note has one place in the scene and two uses. An empty list has a single page, so its
    // message and the page number cannot both be wanted.
    if (list.empty()) {
        scene.note = lang.get_text("no_players_yet");
        scene.note_at = {s.SCREEN_WIDTH / 2, GRID_TOP + grid.cell_h / 2};
    } else if (pages > 1) {
        scene.note = std::to_string(page + 1) + " / " + std::to_string(pages) + lang.get_text("page_number");
        scene.note_at = {s.SCREEN_WIDTH / 2, grid.pages_top + grid.pages_h / 2};
    }
    // An arrow is left out where there is no page to go to, so the indexes of the buttons after it
    // differ from page to page.
    if (page > 0) {
        scene.buttons.push_back({ResidentAction::previous_page, lang.get_text("previous_page"),
                                 {grid.column_x(0), grid.pages_top, grid.cell_w, grid.pages_h}, 0, false, false, true});
    }
    // Written as page + 1 < pages to match the 0-based page: with 2 pages, page 0 has a next page
    // and page 1 does not.
    if (page + 1 < pages) {
        scene.buttons.push_back({ResidentAction::next_page, lang.get_text("next_page"),
                                 {grid.column_x(GRID_COLUMNS - 1), grid.pages_top, grid.cell_w, grid.pages_h}, 0, false,
                                 false, true});
    }

    if (editing) {
        // One way back, under the two middle columns.
        scene.buttons.push_back({ResidentAction::edit, lang.get_text("done_editing"),
                                 {grid.column_x(1), grid.bottom_top, 2 * grid.cell_w + grid.gap, grid.bottom_h}, 0,
                                 false, false, true});
        // Leaves before the ordinary bottom row, so playing as a guest and adding are not offered
        // while editing.
        return scene;
    }
    // Paired with labels by position. Both arrays need GRID_COLUMNS entries, as the loop reads
    // that many from each.
    const ResidentAction bottom[] = {ResidentAction::guest, ResidentAction::add, ResidentAction::edit,
                                     ResidentAction::back};
    const char* labels[] = {"play_as_guest", "add_player", "edit_players", "back"};
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        scene.buttons.push_back({bottom[column], lang.get_text(labels[column]),
                                 {grid.column_x(column), grid.bottom_top, grid.cell_w, grid.bottom_h}, 0, false, false,
                                 true});
    }
    return scene;
}

ResidentsScene person_scene(const gamedata::ScreenSettings& s, const gamedata::LanguageManager& lang, const residents::Resident& person) {
    ResidentsScene scene;
    scene.editing = true;
    scene.title = person.name;
    // An empty last_played means no session or check-up has been noted for this person, so a
    // sentence takes the place of the date.
    scene.lines = {lang.get_text("added_on") + " " + day_of(person.added_at),
                   person.last_played.empty() ? lang.get_text("never_played")
                                              : lang.get_text("last_played_on") + " " + day_of(person.last_played)};
    // The remove button is marked as danger here, but it leads to a question first: remove_scene()
    // holds the confirm button.
    scene.buttons = page_buttons(s,
                                 {{ResidentAction::rename, lang.get_text("rename_player"), {}},
                                  {ResidentAction::remove, lang.get_text("remove_player"), {}, 0, false, true},
                                  {ResidentAction::back, lang.get_text("back"), {}}},
                                 s.SCREEN_HEIGHT / 2);
    // The staff's switch, in a row of its own under them.
    ResidentButton adapt{ResidentAction::adapt_strength,
                         lang.get_text("adapt_strength") + " " +
                             lang.get_text(person.adapt_strength ? "read_aloud_on" : "read_aloud_off"),
                         {}};
    // Added after page_buttons() so that it does not narrow the row of three. At a height of 1080
    // that row covers 540 to 650 and the switch starts at 670. Its label tells the present
    // setting, so the scene has to be built again after a change.
    adapt.rect = centred_row(s, 1, 640, s.SCREEN_HEIGHT / 2 + PAGE_BUTTON_HEIGHT + GAP, PAGE_BUTTON_HEIGHT)[0];
    scene.buttons.push_back(adapt);
    return scene;
}

// Serves both adding and renaming; just the texts differ. The scene comes back with typed,
// composing and problem empty, so what is being entered has to be put in before drawing.
ResidentsScene name_entry_scene(const gamedata::ScreenSettings& s, const gamedata::LanguageManager& lang, bool renaming) {
    ResidentsScene scene;
    scene.title = lang.get_text(renaming ? "rename_player" : "add_player");
    scene.lines = {lang.get_text(renaming ? "rename_player_hint" : "add_player_hint")};
    scene.has_field = true;
    const int width = std::min(900, content_area(s).width);
    scene.field = {(s.SCREEN_WIDTH - width) / 2, 190, width, 120};
    // The 90 below the field leaves room for a problem, which draw() centres 42 below the field's
    // bottom.
    scene.buttons = page_buttons(s,
                                 {{ResidentAction::confirm, lang.get_text(renaming ? "rename_confirm" : "add_confirm"), {}},
                                  {ResidentAction::cancel, lang.get_text("cancel"), {}}},
                                 scene.field.bottom() + 90);
    return scene;
}

// Uses the same confirm action as the name page, so the action alone does not tell whether a name
// is to be saved or a person removed; the page being shown has to be known as well.
ResidentsScene remove_scene(const gamedata::ScreenSettings& s, const gamedata::LanguageManager& lang, std::string_view name) {
    ResidentsScene scene;
    scene.editing = true;
    scene.title = std::string(name) + " " + lang.get_text("remove_question");
    scene.lines = {lang.get_text("remove_explained"), lang.get_text("remove_keeps_games")};
    scene.buttons = page_buttons(s,
                                 {{ResidentAction::confirm, lang.get_text("remove_player"), {}, 0, false, true},
                                  {ResidentAction::cancel, lang.get_text("keep_player"), {}}},
                                 s.SCREEN_HEIGHT / 2);
    return scene;
}

void ResidentsView::draw_menu_part(const std::optional<residents::Resident>& current,
                                   const std::vector<ResidentButton>& buttons, bool can_continue,
                                   std::optional<std::size_t> focus, const std::optional<std::string>& checkup_line) const {
    const gamedata::ScreenSettings& s = renderer_.settings;
    gfx::Surface& screen = renderer_.screen;
    const gfx::Font& medium = renderer_.font_medium();
    // A long name is cut to the content width, so the line cannot run off the screen.
    const std::string line = ui::fit_head(player_line(renderer_.lang, current), medium, content_area(s).width);
    const gfx::Surface image = medium.render(line, gamedata::COLORS.BLACK);
    if (image.valid()) screen.blit(image, image.get_rect(gfx::Anchor::Center, {s.SCREEN_WIDTH / 2, MENU_PLAYER_LINE_Y}));
    for (const ResidentButton& button : buttons) _draw_button(button, false);

    const gfx::Font& small = renderer_.font_small();
    // Takes the upper edge of the line and adds half the font's height, because the image is
    // placed by its centre.
    const auto line_under = [&](const std::string& text, int top) {
        const gfx::Surface under = small.render(text, gamedata::COLORS.DARK_GRAY);
        if (under.valid()) {
            screen.blit(under, under.get_rect(gfx::Anchor::Center, {s.SCREEN_WIDTH / 2, top + small.height() / 2}));
        }
    };
    line_under(menu_start_line(renderer_.lang), MENU_START_TOP + MENU_START_HEIGHT + MENU_START_LINE_GAP);
    // The keys named here follow can_continue and checkup_line, not the buttons passed in, so the
    // caller has to keep the two in step.
    std::string keys = renderer_.lang.get_text("press_p");
    if (can_continue) keys += "   " + renderer_.lang.get_text("press_c");
    if (checkup_line) keys += "   " + renderer_.lang.get_text("press_k");
    line_under(keys, MENU_BUTTONS_TOP + MENU_BUTTON_HEIGHT + MENU_START_LINE_GAP);
    if (checkup_line) {
        // One line below the keys, and at least 40 lower whatever the font: 558 + 40 = 598 or
        // more.
        const int top = MENU_BUTTONS_TOP + MENU_BUTTON_HEIGHT + MENU_START_LINE_GAP + std::max(40, small.line_skip());
        const gfx::Surface checkup_image =
            small.render(ui::fit_head(*checkup_line, small, content_area(s).width), gamedata::COLORS.HEADER);
        if (checkup_image.valid()) {
            screen.blit(checkup_image,
                        checkup_image.get_rect(gfx::Anchor::Center, {s.SCREEN_WIDTH / 2, top + small.height() / 2}));
        }
    }
    // Drawn last so that the ring lies over the buttons. An index past the end, left from a longer
    // row for instance, draws no ring.
    if (focus && *focus < buttons.size()) ui::draw_rect_focus(screen, buttons[*focus].rect, gamedata::COLORS.ACCENT);
}

std::string menu_start_line(const gamedata::LanguageManager& lang) {
    return lang.get_text("press_start") + " " + lang.get_text("start_keys");
}

std::optional<gfx::Rect> ResidentsView::draw(const ResidentsScene& scene, std::optional<std::size_t> focus) const {
    const gamedata::ScreenSettings& s = renderer_.settings;
    gfx::Surface& screen = renderer_.screen;
    const gfx::Font& large = renderer_.font_large();
    const gfx::Font& small = renderer_.font_small();
    const int w = s.SCREEN_WIDTH;
    const int width = content_area(s).width;
    // Empty text is skipped before rendering, so callers can pass a note or title that may not be
    // set.
    const auto centred = [&screen](const gfx::Font& font, std::string_view text, gfx::Color color, gfx::Point at) {
        if (text.empty()) return;
        const gfx::Surface image = font.render(text, color);
        if (image.valid()) screen.blit(image, image.get_rect(gfx::Anchor::Center, at));
    };

    centred(large, ui::fit_head(scene.title, large, width), scene.editing ? gamedata::COLORS.HEADER : gamedata::COLORS.BLACK, {w / 2, 70});
    int y = 130;
    for (const std::string& line : scene.lines) {
        centred(small, ui::fit_head(line, small, width), gamedata::COLORS.DARK_GRAY, {w / 2, y});
        // y ends up just under the last line. A page without a field puts its problem there: after
        // two lines at the smallest step, at 130 + 42 + 42 = 214.
        y += std::max(42, small.line_skip());
    }

    // Stays empty on a page without a field, which tells the caller there is no caret to follow.
    std::optional<gfx::Rect> caret;
    if (scene.has_field) {
        caret = ui::draw_text_field(screen, scene.field, scene.typed, scene.composing, renderer_.font_medium(),
                                    {gamedata::COLORS.WHITE, gamedata::COLORS.ACCENT, gamedata::COLORS.BLACK, gamedata::COLORS.HEADER, 4});
        // With a field the problem goes below it, since the place under the lines may already be
        // covered by the field.
        if (!scene.problem.empty()) {
            centred(small, ui::fit_head(scene.problem, small, width), gamedata::COLORS.ERROR, {w / 2, scene.field.bottom() + 42});
        }
    } else if (!scene.problem.empty()) {
        centred(small, ui::fit_head(scene.problem, small, width), gamedata::COLORS.ERROR, {w / 2, y});
    }

    for (const ResidentButton& button : scene.buttons) _draw_button(button, scene.editing);
    centred(small, scene.note, gamedata::COLORS.DARK_GRAY, scene.note_at);
    // The ring comes after all the buttons, and an index that the present scene does not have is
    // ignored.
    if (focus && *focus < scene.buttons.size()) {
        ui::draw_rect_focus(screen, scene.buttons[*focus].rect, gamedata::COLORS.ACCENT);
    }
    return caret;
}

// Colours are settled by a chain of checks in which a later one overrides an earlier one, so their
// order decides how a button with several marks looks.
void ResidentsView::_draw_button(const ResidentButton& button, bool editing) const {
    gfx::Surface& screen = renderer_.screen;
    gfx::Color fill = gamedata::COLORS.WHITE;
    gfx::Color border = gamedata::COLORS.PANEL_BORDER;
    gfx::Color text = gamedata::COLORS.BLACK;
    int border_width = 3;
    if (button.current) {
        fill = gamedata::COLORS.SOFT_BLUE;
        border = gamedata::COLORS.HEADER;
        border_width = 5;
    }
    // Changes the fill alone: while editing, the person playing now turns grey like the other
    // names but keeps the thicker border set above.
    if (button.action == ResidentAction::person && editing) fill = gamedata::COLORS.LIGHT_GRAY;
    if (button.action == ResidentAction::start_game) {
        fill = gamedata::COLORS.SOFT_BLUE;
        border = gamedata::COLORS.HEADER;
        border_width = 5;
    }
    if (button.action == ResidentAction::continue_game || button.action == ResidentAction::confirm) {
        border = gamedata::COLORS.SUCCESS;
        border_width = 4;
    }
    // Must stay after the check for confirm: the button that removes a person is both, and has to
    // end up in the error colour instead of the success one.
    if (button.danger) {
        border = gamedata::COLORS.ERROR;
        text = gamedata::COLORS.ERROR;
        border_width = 4;
    }
    ui::draw_panel(screen, button.rect, fill, border, 18, border_width);
    // Names use the large type where it fits, then the smaller one, then are
    // cut; a row of tools keeps one size throughout.
    const int room = button.rect.width - 28;
    const gfx::Font* font = button.small ? &renderer_.font_small() : &renderer_.font_medium();
    if (button.action == ResidentAction::start_game) font = &renderer_.font_large();
    // A label that does not fit drops straight to the small font, the start button's large one
    // included, without trying the medium size between. What is still too wide is cut by
    // fit_head().
    if (font->size(button.label).first > room) font = &renderer_.font_small();
    const std::string label = ui::fit_head(button.label, *font, room);
    const gfx::Surface image = font->render(label, text);
    if (image.valid()) screen.blit(image, image.get_rect(gfx::Anchor::Center, button.rect.center()));
}

}  // namespace screens
