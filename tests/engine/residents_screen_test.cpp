// Who is playing, in the desktop game: the menu's player line and buttons,
// continuing a stopped game, and the pages for choosing, adding (typed
// through the system's input method), renaming and removing a person, by
// mouse, touch and keyboard.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "formats/csv.h"
#include "logs/answer_log_format.h"
#include "residents/resident_list.h"

namespace engine_test {
namespace {

namespace keys = gfx::keys;
using screens::ResidentAction;
using Page = engine::ResidentsScreen::Page;

// Builds one SDL text event and queues it. The event starts zeroed and at most
// SDL_TEXTINPUTEVENT_TEXT_SIZE - 1 bytes are copied, so the last byte stays the terminator. The
// limit counts bytes, not letters: a Korean syllable takes three in UTF-8, so a longer text could
// be cut inside one. Push long names in pieces, as add_by_typing() does.
void push_text_event(Uint32 type, const std::string& text) {
    SDL_Event e{};
    e.type = type;
    // Typed and composing text sit in different members of the event union, so the type decides
    // which one is filled.
    char* into = type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
    std::strncpy(into, text.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    SDL_PushEvent(&e);
}
// What a Korean input method sends while a syllable is built, then when it is done.
void push_composing(const std::string& text) { push_text_event(SDL_TEXTEDITING, text); }
void push_typed(const std::string& text) { push_text_event(SDL_TEXTINPUT, text); }

// Splits a whole log into rows of fields, the header as row 0. Only lines closed by CRLF count:
// "a\r\nb\r\n" gives two rows, while a last line without its ending is left out. Each line has to
// be well-formed CSV, since the split result is used without a check.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        rows.push_back(*formats::split_csv_line(std::string_view(text).substr(start, end - start)));
    }
    return rows;
}

// The fixture for one or more runs of the game over the same log directory. Each make_for() stands
// for a new start of the program, so what an earlier run saved is there for the next. The helpers
// push an event and run a frame at once, which lets a test look at the result on its next line.
class ResidentsTest : public EngineTest {
protected:
    // Starts the game as if the given name came from the command line; nullopt starts it without a
    // player. The fixed seed makes runs repeatable. A name not yet in the residents' list is added
    // to it, which several tests use to fill the list.
    game::Game& make_for(std::optional<std::string> player) {
        auto o = options();
        o.player = std::move(player);
        // The new game is fully built before the assignment destroys the previous one, so the old
        // game's destructor runs after the new one has started.
        game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(7));
        // Drops whatever is still queued, so that the first frame sees only what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return *game_;
    }
    void key(int k) {
        push_key(k);
        frame();
    }
    // A press in the middle of the first button that does action, after a pause
    // long enough not to count as a double press.
    void press(ResidentAction action, bool touch = false) {
        now_ms += 1000.0;
        const std::vector<screens::ResidentButton> buttons = visible_buttons();
        const auto it = std::find_if(buttons.begin(), buttons.end(),
                                     [action](const screens::ResidentButton& b) { return b.action == action; });
        // A fatal assertion leaves only this helper, not the test that called it. Where later
        // lines depend on the press, the test has to assert the new page or state itself.
        ASSERT_NE(it, buttons.end()) << "no button for action " << static_cast<int>(action);
        if (touch) push_tap(it->rect.centerx(), it->rect.centery());
        else push_click(it->rect.centerx(), it->rect.centery());
        frame();
    }
    // Every name's button has the same action, so the label tells them apart. Only the page being
    // shown is searched: a name on another page of the chooser is reported as a failure.
    void press_name(const std::string& name) {
        now_ms += 1000.0;
        for (const screens::ResidentButton& b : g().residents_screen.scene().buttons) {
            if (b.action == ResidentAction::person && b.label == name) {
                push_click(b.rect.centerx(), b.rect.centery());
                frame();
                // Leaving right after the frame matters, because the press may have changed the
                // list this loop walks over.
                return;
            }
        }
        ADD_FAILURE() << "no button for " << name;
    }
    // The buttons a press can reach now. The open residents' screen covers the menu, so its scene
    // comes first; otherwise the menu's buttons are worked out afresh, since the continue button
    // depends on continue_level().
    std::vector<screens::ResidentButton> visible_buttons() {
        if (g().residents_screen.is_open()) return g().residents_screen.scene().buttons;
        return screens::menu_buttons(g().settings, g().language_manager, g().residents.continue_level());
    }
    std::string current() { return g().residents.current() ? g().residents.current()->name : "(guest)"; }
    std::string file(std::string_view suffix) {
        return read_file(log_dir / ("novari_53_emotion_recognition" + std::string(suffix)));
    }
    // Sends each syllable first as composing, then as typed, and runs a frame for it, so no
    // composition is left open at the end and Return or Backspace go to the name again.
    void add_by_typing(const std::vector<std::string>& syllables) {
        for (const std::string& s : syllables) {
            push_composing(s);
            push_typed(s);
            frame();
        }
    }
};

TEST_F(ResidentsTest, AStoppedGameGoesOnWithCAtTheLevelAfterTheLastCleared) {
    // 김순자 plays level 1 and one answer of level 2, then leaves with Escape.
    make_for("김순자");
    EXPECT_EQ(current(), "김순자");
    // Nobody has played under this name yet, so there is no level to go on with.
    EXPECT_FALSE(g().residents.continue_level());
    key(keys::SPACE);
    // Level 1 has five questions; the fifth answer ends it.
    for (int q = 0; q < 5; ++q) answer(true);
    ASSERT_EQ(g().state, "level_complete");
    key(keys::SPACE);
    answer(false);
    key(keys::ESCAPE);
    ASSERT_EQ(g().state, "menu");
    // Level 1 was cleared and level 2 was not, so 1 + 1 = 2. The value is already right in the
    // same run, without a restart.
    EXPECT_EQ(g().residents.continue_level(), 2);

    // Another day: C goes on at level 2; Space would start at level 1.
    make_for("김순자");
    EXPECT_EQ(g().residents.continue_level(), 2);
    key(keys::C);
    ASSERT_EQ(g().state, "playing");
    EXPECT_EQ(g().level_manager->get_level_info().level, 2);
    // The continued game is a new session: the wrong answer given at level 2 before does not count
    // in it.
    EXPECT_EQ(g().total_trials, 0);
    answer(true);
    key(keys::ESCAPE);

    // 이영희, new: C does nothing, Space starts level 1.
    make_for("이영희");
    key(keys::C);
    EXPECT_EQ(g().state, "menu");
    key(keys::SPACE);
    EXPECT_EQ(g().level_manager->get_level_info().level, 1);
    answer(true);
    // The third session ends by closing the window instead of by Escape, and must still leave its
    // row.
    push_quit();
    frame();

    // Three ordinary session rows with no names in them.
    const std::vector<std::string> sessions = log_rows();
    ASSERT_EQ(sessions.size(), 3u);
    for (const std::string& row : sessions) {
        EXPECT_EQ(formats::split_csv_line(row)->size(), 12u) << row;
        EXPECT_EQ(row.find("김순자"), std::string::npos);
        EXPECT_EQ(row.find("이영희"), std::string::npos);
    }
    // Who played: one players row per session, by the person's id and the
    // session's; every answer row names its player and session by id. Names
    // are in the residents' list alone.
    std::string kim, lee;
    for (const residents::Resident& r : residents::parse_resident_list(file("_residents.csv"))) {
        (r.name == "김순자" ? kim : lee) = r.id;
    }
    ASSERT_EQ(kim.size(), 8u);
    ASSERT_EQ(lee.size(), 8u);
    const auto players = csv_rows(file("_players.csv"));
    // The header and one row for each of the three sessions.
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(players[0], (std::vector<std::string>{"started_at", "player", "session"}));
    // Row i + 1 skips the header of the players' file. Sessions 0 and 1 are 김순자's and session 2 is
    // 이영희's; the start time links a players row to its session row.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(players[i + 1][0], formats::split_csv_line(sessions[i])->at(2));
        EXPECT_EQ(players[i + 1][1], i < 2 ? kim : lee);
        EXPECT_EQ(players[i + 1][2].size(), 32u);
    }
    EXPECT_NE(players[1][2], players[2][2]) << "each session its own id";
    const auto answers = csv_rows(file("_answers.csv"));
    // The header, then 5 answers of level 1 and 1 of level 2 in the first session, 1 in the
    // continued one and 1 by 이영희: 9 rows. So row 7 is the continued game's answer and row 8 is
    // 이영희's.
    ASSERT_EQ(answers.size(), 1u + 6 + 1 + 1);
    EXPECT_EQ(answers[0][11], "player");
    EXPECT_EQ(answers[0][12], "session");
    EXPECT_EQ(answers[1][11], kim);
    EXPECT_EQ(answers[1][12], players[1][2]);
    EXPECT_EQ(answers[7][3], "2") << "the continued game's answer is of level 2";
    EXPECT_EQ(answers[7][11], kim);
    EXPECT_EQ(answers[7][12], players[2][2]);
    EXPECT_EQ(answers[8][3], "1");
    EXPECT_EQ(answers[8][11], lee);
    EXPECT_EQ(answers[8][12], players[3][2]);
    EXPECT_EQ(file("_answers.csv").find("김순자"), std::string::npos);
    EXPECT_EQ(file("_players.csv").find("김순자"), std::string::npos);
}

TEST_F(ResidentsTest, TheMenusButtonsWorkByMouseAndTouchAndAPressElsewhereStillStarts) {
    make_for("김순자");
    key(keys::SPACE);
    // One answer at level 1 is enough for the continue button to appear, though no level has been
    // cleared.
    answer(true);
    key(keys::ESCAPE);
    // The continue button, by touch.
    press(ResidentAction::continue_game, true);
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(g().session_active, true);
    key(keys::ESCAPE);
    // The chooser's button, by mouse; back with its own button.
    press(ResidentAction::choose_player);
    EXPECT_EQ(g().residents_screen.page(), Page::choose);
    // The chooser is no state of its own: the game stays in "menu" while residents_screen is open
    // over it, so tests check both.
    EXPECT_EQ(g().state, "menu");
    press(ResidentAction::back);
    EXPECT_FALSE(g().residents_screen.is_open());
    // Anywhere else in the menu: a new game, as always.
    now_ms += 1000.0;
    push_click(20, 880);
    frame();
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(g().level_manager->get_level_info().level, 1);
}

TEST_F(ResidentsTest, ANameIsAddedByTypingThroughTheInputMethod) {
    make_for(std::nullopt);
    key(keys::P);
    ASSERT_EQ(g().residents_screen.page(), Page::choose);
    press(ResidentAction::add);
    ASSERT_EQ(g().residents_screen.page(), Page::name_entry);

    // Three stages of one syllable arrive within a frame. Composing text replaces what was there
    // instead of adding to it, so only the last stage is left.
    push_composing("ㄱ");
    push_composing("기");
    push_composing("김");
    frame();
    EXPECT_EQ(g().residents_screen.scene().composing, "김") << "the syllable shows while it is built";
    // Return and Backspace belong to the input method while it composes.
    key(keys::RETURN);
    key(keys::BACKSPACE);
    EXPECT_EQ(g().residents_screen.page(), Page::name_entry);
    push_typed("김");
    // Makes 김순자자, and the one Backspace then takes off a whole syllable, not a single byte of its
    // three.
    add_by_typing({"순", "자", "자"});
    key(keys::BACKSPACE);
    EXPECT_EQ(g().residents_screen.scene().typed, "김순자");
    EXPECT_EQ(g().residents_screen.scene().composing, "");
    // Letters typed into the name are no game keys.
    push_typed("p");
    push_key(keys::P);
    push_typed(" ");
    push_key(keys::SPACE);
    frame();
    EXPECT_EQ(g().residents_screen.scene().typed, "김순자p ");
    // Two Backspaces take off the space and the p, so Return saves 김순자.
    key(keys::BACKSPACE);
    key(keys::BACKSPACE);
    key(keys::RETURN);
    EXPECT_FALSE(g().residents_screen.is_open());
    EXPECT_EQ(current(), "김순자");
    EXPECT_EQ(g().state, "menu");
    // The comma is part of the search: it shows that the saved field ends right after the name,
    // without the p.
    EXPECT_NE(file("_residents.csv").find("김순자,"), std::string::npos);

    // A refused name says why and keeps the page; Escape leaves it.
    key(keys::P);
    press(ResidentAction::add);
    push_typed("손님");
    frame();
    key(keys::RETURN);
    EXPECT_EQ(g().residents_screen.page(), Page::name_entry);
    EXPECT_EQ(g().residents_screen.scene().problem, "‘손님’은 이름으로 쓸 수 없습니다.");
    key(keys::ESCAPE);
    EXPECT_EQ(g().residents_screen.page(), Page::choose);
    // The typed text is refused outside the name's page.
    push_typed("x");
    frame();
    EXPECT_EQ(g().residents_screen.scene().typed, "");
}

TEST_F(ResidentsTest, ChoosingByKeyboardMovesTheRingAndReturnChooses) {
    make_for("박영수");
    make_for("김순자");
    // Two starts have put two people in the list. The third has no player, so whoever is current
    // later was chosen with the keys.
    make_for(std::nullopt);
    key(keys::P);
    const screens::ResidentsScene& scene = g().residents_screen.scene();
    ASSERT_GE(scene.buttons.size(), 2u);
    EXPECT_EQ(scene.buttons[0].label, "김순자") << "added at the same time, none has played: by name";
    EXPECT_EQ(g().residents_screen.focus(), 0u);
    key(keys::RIGHT);
    EXPECT_EQ(g().residents_screen.focus(), 1u);
    key(keys::RETURN);
    EXPECT_EQ(current(), "박영수");
    EXPECT_FALSE(g().residents_screen.is_open());
    // The guest's button, by keyboard: Down from the names reaches the bottom row.
    key(keys::P);
    key(keys::DOWN);
    // focus() is an index into scene().buttons and is empty when no ring shows, so it is checked
    // before it is used.
    const std::optional<std::size_t> focus = g().residents_screen.focus();
    ASSERT_TRUE(focus);
    EXPECT_EQ(g().residents_screen.scene().buttons[*focus].action, ResidentAction::guest);
    key(keys::SPACE);
    EXPECT_EQ(current(), "(guest)");
    EXPECT_EQ(g().state, "menu") << "Space on the chooser chose; it started no game";
    // Escape closes the chooser; the next Space starts a game as always.
    key(keys::P);
    key(keys::ESCAPE);
    EXPECT_FALSE(g().residents_screen.is_open());
    key(keys::SPACE);
    EXPECT_EQ(g().state, "playing");
}

TEST_F(ResidentsTest, TwelveNamesToAPageAndTheRestByPaging) {
    // Fourteen starts, each adding its own name: 12 on the first page and 14 - 12 = 2 on the
    // second.
    for (int i = 0; i < 14; ++i) make_for("사람 " + std::to_string(i));
    key(keys::P);
    auto names_shown = [this] {
        int n = 0;
        for (const auto& b : g().residents_screen.scene().buttons) n += b.action == ResidentAction::person;
        return n;
    };
    EXPECT_EQ(names_shown(), 12);
    EXPECT_EQ(g().residents_screen.scene().note, "1 / 2쪽");
    press(ResidentAction::next_page, true);
    EXPECT_EQ(names_shown(), 2);
    key(keys::PAGE_UP);
    EXPECT_EQ(names_shown(), 12);
    // Every button lies on the screen and none overlaps another.
    for (const gfx::Size size : {gfx::Size{1440, 900}, gfx::Size{1100, 740}}) {
        // The scene is built straight from the settings for each size, so the layout is checked
        // without running a game at that size.
        const auto scene = screens::chooser_scene(gamedata::screen_settings_for(size.width, size.height),
                                                  g().language_manager, g().residents.list(), std::nullopt, 0, false);
        for (std::size_t i = 0; i < scene.buttons.size(); ++i) {
            const gfx::Rect r = scene.buttons[i].rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= size.width && r.bottom() <= size.height) << i;
            EXPECT_GE(r.height, 80) << "big enough for a finger";
            // Starting at i + 1 compares each pair once and never a button with itself.
            for (std::size_t j = i + 1; j < scene.buttons.size(); ++j) {
                EXPECT_TRUE(r.intersect(scene.buttons[j].rect).empty()) << i << " and " << j;
            }
        }
    }
}

TEST_F(ResidentsTest, StaffRenameAndRemoveAPersonAndRemovingAsksFirst) {
    // 이영희 plays one answer so that the logs have rows to keep. 김순자 is then the current player, so
    // the person removed below is not the one playing.
    make_for("이영희");
    key(keys::SPACE);
    answer(true);
    key(keys::ESCAPE);
    make_for("김순자");

    key(keys::P);
    press(ResidentAction::edit);
    EXPECT_TRUE(g().residents_screen.scene().editing);
    press_name("이영희");
    ASSERT_EQ(g().residents_screen.page(), Page::person);
    press(ResidentAction::rename, true);
    ASSERT_EQ(g().residents_screen.page(), Page::name_entry);
    EXPECT_EQ(g().residents_screen.scene().typed, "이영희") << "the old name to change";
    // Two Backspaces leave 이 of 이영희; with 순 and 이 typed after it the name becomes 이순이.
    key(keys::BACKSPACE);
    key(keys::BACKSPACE);
    add_by_typing({"순", "이"});
    press(ResidentAction::confirm);
    ASSERT_EQ(g().residents_screen.page(), Page::person);
    EXPECT_EQ(g().residents_screen.scene().title, "이순이");
    // The list alone changes: the logs name the person by id.
    const std::string players = file("_players.csv");
    const std::string answers = file("_answers.csv");
    EXPECT_NE(file("_residents.csv").find("이순이"), std::string::npos);
    EXPECT_EQ(file("_residents.csv").find("이영희"), std::string::npos);
    EXPECT_EQ(players.find("이영희"), std::string::npos);
    EXPECT_EQ(answers.find("이영희"), std::string::npos);

    // Remove: the question first, "keep" focused; Escape keeps.
    press(ResidentAction::remove);
    ASSERT_EQ(g().residents_screen.page(), Page::confirm_remove);
    EXPECT_EQ(g().residents_screen.scene().title, "이순이 님을 지울까요?");
    EXPECT_EQ(g().residents_screen.scene().buttons[*g().residents_screen.focus()].action, ResidentAction::cancel);
    // Return presses the focused "keep" button, so someone who presses Return without reading
    // removes nobody.
    key(keys::RETURN);
    EXPECT_EQ(g().residents_screen.page(), Page::person);
    press(ResidentAction::remove);
    key(keys::ESCAPE);
    EXPECT_EQ(g().residents_screen.page(), Page::person);
    press(ResidentAction::remove);
    // The same action saved the new name above. What confirm does depends on the page it is
    // pressed on, so the page is asserted before.
    press(ResidentAction::confirm);
    EXPECT_EQ(g().residents_screen.page(), Page::choose);
    EXPECT_EQ(file("_residents.csv").find("이순이"), std::string::npos);
    EXPECT_EQ(file("_players.csv"), players) << "the logs are only ever appended to";
    EXPECT_EQ(file("_answers.csv"), answers);
    EXPECT_EQ(log_rows().size(), 1u) << "the session row stays";
    EXPECT_EQ(current(), "김순자");
    // Escape leaves the staff's mode, then the chooser.
    key(keys::ESCAPE);
    EXPECT_FALSE(g().residents_screen.scene().editing);
    key(keys::ESCAPE);
    EXPECT_FALSE(g().residents_screen.is_open());
}

TEST_F(ResidentsTest, ANameThatCannotBeUsedOnTheCommandLinePlaysAGuestAndIsNotRepeated) {
    // The capture has to begin before make_for(), as the message is written while the game starts.
    // Reading the captured text also ends the capture, so the second start needs a new one.
    testing::internal::CaptureStderr();
    make_for("손님");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(current(), "(guest)");
    EXPECT_NE(said.find("--player"), std::string::npos) << said;
    testing::internal::CaptureStderr();
    make_for(std::string(40, 'x'));
    const std::string long_one = testing::internal::GetCapturedStderr();
    // Searching for four letters instead of all forty also catches a name repeated in shortened
    // form.
    EXPECT_EQ(long_one.find("xxxx"), std::string::npos) << "names never reach stderr: " << long_one;
}

TEST_F(ResidentsTest, TheRingShowsOnTheChooserWhileTheKeyboardIsUsed) {
    make_for("김순자");
    key(keys::P);
    key(keys::RIGHT);
    // The rectangle is copied while the ring shows; after the click there may be no focus to look
    // it up by.
    const gfx::Rect first = g().residents_screen.scene().buttons[*g().residents_screen.focus()].rect;
    // The ring is drawn around the button, so the pixel is taken 4 to the left of its edge, at
    // half height.
    EXPECT_EQ(g().screen.get_at(first.x - 4, first.centery()), gamedata::COLORS.ACCENT);
    now_ms += 1000.0;
    push_click(5, 5);  // on nothing: the ring goes, nothing else changes
    frame();
    EXPECT_TRUE(g().residents_screen.is_open());
    EXPECT_NE(g().screen.get_at(first.x - 4, first.centery()), gamedata::COLORS.ACCENT);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST_F(ResidentsTest, TheStaffSwitchKeepsAPersonsFacesFull) {
    make_for("김순자");
    // A history that would make happy faces weaker.
    const std::string id = g().residents.current()->id;
    // The header comes from the log's own code, and each row carries this person's id in column
    // 11, the player column, so the three right answers to happy faces count as this person's.
    std::string history = logs::answer_log_header() + "\r\n";
    for (int i = 1; i <= 3; ++i) {
        history += "novari_53_emotion_recognition,2023-11-14T09:00:00,2023-11-14T09:00:0" + std::to_string(i) +
                   ",1," + std::to_string(i) + ",woman,happy,happy;sad;calm,happy,1,2.0," + id + ",5e55,100,training\r\n";
    }
    // Opening the file replaces its content, and the unnamed stream closes at the end of this
    // statement, so the rows are on disk before the game goes on. Binary mode keeps the CRLF
    // endings as written on every platform.
    std::ofstream(log_dir / "novari_53_emotion_recognition_answers.csv", std::ios::binary) << history;

    key(keys::P);
    press(ResidentAction::edit);
    press_name("김순자");
    ASSERT_EQ(g().residents_screen.page(), Page::person);
    // Reads the scene anew on each call, because the label changes with the switch. Without such a
    // button it returns an empty string, and the comparisons below fail.
    const auto label = [this] {
        for (const screens::ResidentButton& b : g().residents_screen.scene().buttons) {
            if (b.action == ResidentAction::adapt_strength) return b.label;
        }
        return std::string();
    };
    EXPECT_EQ(label(), "표정 세기 맞추기 켜짐") << "on unless the staff turn it off";
    press(ResidentAction::adapt_strength);
    EXPECT_EQ(label(), "표정 세기 맞추기 꺼짐");
    // Row 1 is the only person, and the switch is the last column. It is saved at once, before the
    // page is left.
    EXPECT_EQ(csv_rows(file("_residents.csv"))[1].back(), "0");
    // Three steps back: from the person's page to the chooser, out of editing, and out of the
    // chooser.
    key(keys::ESCAPE);
    key(keys::ESCAPE);
    key(keys::ESCAPE);
    ASSERT_FALSE(g().residents_screen.is_open());

    key(keys::SPACE);
    ASSERT_EQ(g().state, "playing");
    // With the switch off, no staircases are set up for the session, in spite of the history.
    EXPECT_FALSE(g().strength_staircases().has_value());
    for (int q = 0; q < 5; ++q) {
        // Looked at before answering, because an answer can move the game on to another trial.
        EXPECT_EQ(levels().current_trial->face->strength, 1.0);
        answer(true);
    }
}

}  // namespace
}  // namespace engine_test
