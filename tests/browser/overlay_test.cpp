/*
 * Runs the browser overlay natively, with fakes standing in for the page. FakeWindow hands the
 * bridge a FakeUi, which queues answers for the game and records the texts sent to it. The tests
 * work outwards: dialog records first, then the bridge alone, then a whole game with the overlay
 * applied, and last the web entry's loop. Data passes both ways in a frame: one queued action at
 * most is taken, and the payload goes out when its text differs from the last one sent.
 * OverlayTest checks both ends, the page through page() and the game through its own fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "../engine/engine_fixture.h"
#include "browser/capture_args.h"
#include "browser/hud_captures.h"
#include "browser/modals.h"
#include "browser/overlay_states.h"
#include "browser/page_actions.h"
#include "browser/page_texts.h"
#include "browser/payload.h"
#include "browser/web_dom_overlay.h"
#include "game/entry.h"
#include "gamedata/language.h"

namespace overlay_test {
namespace {

using browser::ArgValue;
using browser::Args;
using formats::JsonValue;
using browser::PageAnswer;

// ---------------------------------------------------------------------------
// A page whose bridge object can be missing, replaced or made to fail.

struct FakeUi : browser::PageObject {
    // Texts in the order setState() got them, including one whose call then threw.
    std::vector<std::string> states;
    int focus_calls = 0;
    // Taken from the front, one for each consumeAction() that does not throw, so a test can queue
    // several actions and see how many a frame takes.
    std::deque<PageAnswer> answers;
    // The three flags make the matching method throw, as a page script might; they can be switched
    // in the middle of a test.
    bool fail_set_state = false;
    bool fail_consume = false;
    bool fail_focus = false;
    PageAnswer focus_answer;  // what focusCanvas() answers: the page's keyboard-use flag

    PageAnswer focusCanvas() override {
        // Counted before the throw, so a test can tell a call that failed from a call that was not
        // made.
        ++focus_calls;
        if (fail_focus) throw std::runtime_error("focusCanvas");
        return focus_answer;
    }
    PageAnswer consumeAction() override {
        if (fail_consume) throw std::runtime_error("consumeAction");
        // With nothing queued the answer is the empty alternative, the fake's undefined or null,
        // so frames without an action need no set-up.
        if (answers.empty()) return std::monostate{};
        PageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void setState(const std::string& text) override {
        // Recorded before the throw: FailingSetStateKeepsTheTextCached counts the attempts by the
        // size of this list.
        states.push_back(text);
        if (fail_set_state) throw std::runtime_error("setState");
    }
};

// window.__veltGameUi: null while the page has not installed it.
struct FakeWindow : browser::PageUi {
    // Shared with the bridge through the window, so a test can remove, restore or replace the page
    // object while the bridge lives on.
    std::shared_ptr<FakeUi> ui;
    bool fail_lookup = false;
    // Answers with whatever ui holds at the time of the call, null included; fail_lookup stands
    // for a page where even asking for the object throws.
    std::shared_ptr<browser::PageObject> lookup() override {
        if (fail_lookup) throw std::runtime_error("lookup");
        return ui;
    }
};

// ---------------------------------------------------------------------------
// Reading a payload

const JsonValue& field(const JsonValue& payload, std::string_view key) {
    // find() gives null for an absent key. The throw fails the test with the key's name in the
    // message, where a null pointer would bring down the whole run.
    const JsonValue* value = payload.find(key);
    if (!value) throw std::runtime_error("no member " + std::string(key));
    return *value;
}
// std::get throws when the member has another type, so these readers check the type along with the
// value.
bool flag(const JsonValue& payload, std::string_view key) { return std::get<bool>(field(payload, key).storage()); }
std::string text(const JsonValue& payload, std::string_view key) {
    return std::get<std::string>(field(payload, key).storage());
}
// Gives a reference into payload, not a copy: payload must outlive its use. A temporary will do
// only within one expression, as in list(payload(), "contentBlocks").size().
const JsonValue::Array& list(const JsonValue& payload, std::string_view key) {
    return std::get<JsonValue::Array>(field(payload, key).storage());
}
// Copies the items out as texts; an item that is not a text throws from std::get.
std::vector<std::string> lines(const JsonValue& payload, std::string_view key) {
    std::vector<std::string> out;
    for (const JsonValue& item : list(payload, key)) out.push_back(std::get<std::string>(item.storage()));
    return out;
}
using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Dialog records

TEST(Modals, LevelCompleteArgumentForms) {
    // last is the flag expected to be read from args. It picks the title, the body and the primary
    // label; the other texts stay the same for both values.
    struct Case {
        const char* name;
        Args args;
        Strings lines;
        bool last;
    };
    const Strings summary{"이번 단계 점수 4 / 5"};
    // The forms fall into three groups. A list first gives the lines, and then a real true sets
    // last while the number 1 does not. A flag first sets last, and two numbers after it become
    // one line: true, 3, 5 gives "3 / 5", but true, 3 gives none. Other arguments are turned into
    // text one by one, so 7, true gives "7" and "true".
    const Case cases[] = {
        {"no arguments", {}, {}, false},
        {"lines and false", {ArgValue::list_of(summary), false}, summary, false},
        {"lines and true", {ArgValue::list_of(summary), true}, summary, true},
        {"lines and the number 1", {ArgValue::list_of(summary), 1}, summary, false},
        {"lines alone", {ArgValue::list_of({"a", "b"})}, {"a", "b"}, false},
        {"list of numbers", {ArgValue(ArgValue::List{3, ArgValue(), "x"})}, {"3", "", "x"}, false},
        {"true, 3, 5", {true, 3, 5}, {"3 / 5"}, true},
        {"false, 3, 5", {false, 3, 5}, {"3 / 5"}, false},
        {"true and one number", {true, 3}, {}, true},
        {"true alone", {true}, {}, true},
        {"two texts", {"첫 줄", "둘째 줄"}, {"첫 줄", "둘째 줄"}, false},
        {"a number and a flag", {7, true}, {"7", "true"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::ModalRecord m = browser::_capture_level_complete(c.args);
        EXPECT_EQ(m.modalLines, c.lines);
        EXPECT_EQ(m.modalKicker, "ROUND CLEAR");
        EXPECT_EQ(m.modalTitle, c.last ? "마지막 단계를 마쳤습니다" : "단계를 마쳤습니다");
        EXPECT_EQ(m.modalBody, c.last ? "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다."
                                      : "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.");
        // The action names stay the same after the last level: "next" there leads on to the game's
        // end, which _handle_action works out from the game, not from the dialog.
        EXPECT_EQ(m.primaryAction, "next");
        EXPECT_EQ(m.primaryLabel, c.last ? "마무리 보기" : "다음 단계");
        EXPECT_EQ(m.secondaryAction, "menu");
        EXPECT_EQ(m.secondaryLabel, "처음 화면으로");
    }
}

TEST(Modals, GameCompleteAndGuide) {
    // The whole record is compared, in the order kicker, title, body, lines, primary action and
    // label, secondary action and label. The two empty texts at the end say that this dialog
    // offers a single way on.
    const engine::ModalRecord bare = browser::_capture_game_complete({});
    EXPECT_EQ(bare, (engine::ModalRecord{"COMPLETE", "모든 단계를 마쳤습니다",
                                         "처음 화면으로 돌아가면 다시 처음부터 시작할 수 있습니다.", {}, "menu",
                                         "처음 화면으로", "", ""}));
    EXPECT_EQ(browser::_capture_game_complete({ArgValue::list_of({"전체 점수 87 / 100"})}).modalLines,
              Strings{"전체 점수 87 / 100"});
    // A text where a list belongs gives no lines here, unlike the level dialog above, which turns
    // loose texts into lines.
    EXPECT_TRUE(browser::_capture_game_complete({"not a list"}).modalLines.empty());

    EXPECT_EQ(browser::_capture_license(),
              (engine::ModalRecord{"GUIDE", "게임 안내", "‘처음 화면으로’ 버튼이나 Esc 키로 빠져나올 수 있습니다.",
                                   {}, "menu", "처음 화면으로", "", ""}));
}

TEST(Modals, SafeText) {
    // An absent value becomes the empty text, not a word such as "null" that would show on the
    // page. A list keeps its brackets, with its items turned into text in the same way.
    EXPECT_EQ(browser::_safe_text(ArgValue()), "");
    EXPECT_EQ(browser::_safe_text("텍스트"), "텍스트");
    EXPECT_EQ(browser::_safe_text(-12), "-12");
    EXPECT_EQ(browser::_safe_text(ArgValue(ArgValue::List{1, "a"})), "[1, a]");
}

// ---------------------------------------------------------------------------
// Bridge

JsonValue payload_with(std::string_view value) { return JsonValue::object().add("v", value); }

// Five syncs give three texts: the second "a" and the second "b" equal the cache and are skipped.
// The last "a" is sent again, since the cache holds just the latest text and no history.
TEST(Bridge, SendsOnlyChangedPayloads) {
    auto window = std::make_shared<FakeWindow>();
    window->ui = std::make_shared<FakeUi>();
    browser::BrowserOverlayBridge bridge(window);
    EXPECT_EQ(bridge._cache, "");

    bridge.sync(payload_with("a"));
    bridge.sync(payload_with("a"));
    bridge.sync(payload_with("b"));
    bridge.sync(payload_with("b"));
    bridge.sync(payload_with("a"));
    EXPECT_EQ(window->ui->states, (Strings{R"({"v": "a"})", R"({"v": "b"})", R"({"v": "a"})"}));
    EXPECT_EQ(bridge._cache, R"({"v": "a"})");
}

// With no page, sync() must leave the cache empty. Were the text cached unsent, the later sync
// would find nothing changed and the new page would stay without a state.
TEST(Bridge, MissingPageGetsNothingUntilItArrives) {
    auto window = std::make_shared<FakeWindow>();
    browser::BrowserOverlayBridge bridge(window);
    bridge.sync(payload_with("a"));
    bridge.focus();
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    EXPECT_EQ(bridge._cache, "");

    // Installed later: the same payload reaches it at the next sync.
    window->ui = std::make_shared<FakeUi>();
    bridge.sync(payload_with("a"));
    EXPECT_EQ(window->ui->states, Strings{R"({"v": "a"})"});

    // A look-up that fails counts as no page.
    window->fail_lookup = true;
    bridge.sync(payload_with("b"));
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    // Still "a": the failed look-up did not mark "b" as sent, so "b" remains due once the page can
    // be found again.
    EXPECT_EQ(bridge._cache, R"({"v": "a"})");
}

// The opposite of a missing page: here the object was found and called, so the text counts as sent
// though the call threw. A page that fails on one payload is thus not called again with it frame
// after frame.
TEST(Bridge, FailingSetStateKeepsTheTextCached) {
    auto window = std::make_shared<FakeWindow>();
    window->ui = std::make_shared<FakeUi>();
    window->ui->fail_set_state = true;
    browser::BrowserOverlayBridge bridge(window);
    bridge.sync(payload_with("a"));
    EXPECT_EQ(bridge._cache, R"({"v": "a"})");
    bridge.sync(payload_with("a"));
    EXPECT_EQ(window->ui->states.size(), 1u);  // not offered again

    window->ui->fail_set_state = false;
    // A changed text is offered as usual; the earlier failure did not shut the bridge down.
    bridge.sync(payload_with("b"));
    EXPECT_EQ(window->ui->states.back(), R"({"v": "b"})");
}

// The cache belongs to the bridge and not to the page object. A new object therefore hears nothing
// while the payload equals what its predecessor was sent.
TEST(Bridge, ReplacedPageObjectWaitsForAChange) {
    auto window = std::make_shared<FakeWindow>();
    window->ui = std::make_shared<FakeUi>();
    browser::BrowserOverlayBridge bridge(window);
    bridge.sync(payload_with("a"));

    window->ui = std::make_shared<FakeUi>();
    bridge.sync(payload_with("a"));
    EXPECT_TRUE(window->ui->states.empty());
    bridge.sync(payload_with("b"));
    EXPECT_EQ(window->ui->states, Strings{R"({"v": "b"})"});
}

TEST(Bridge, ConsumeActionAnswers) {
    struct Case {
        const char* name;
        PageAnswer answer;
        std::optional<std::string> action;
    };
    // Answers that JavaScript counts as false mean no action, negative zero among them. The rest
    // become text: 2.0 gives "2" without a fraction, and 1.5 stays "1.5". "Start" passes with its
    // capital, since the bridge does not judge names; _handle_action does that later.
    const Case cases[] = {
        {"undefined or null", std::monostate{}, std::nullopt},
        {"false", false, std::nullopt},
        {"zero", 0.0, std::nullopt},
        {"negative zero", -0.0, std::nullopt},
        {"empty text", std::string(), std::nullopt},
        {"an action", std::string("start"), "start"},
        {"other text", std::string("Start"), "Start"},
        {"true", true, "true"},
        {"a number", 2.0, "2"},
        {"a fraction", 1.5, "1.5"},
    };
    auto window = std::make_shared<FakeWindow>();
    window->ui = std::make_shared<FakeUi>();
    browser::BrowserOverlayBridge bridge(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One answer for each case, so the emptiness checked below shows that it was taken even
        // when it means no action.
        window->ui->answers = {c.answer};
        EXPECT_EQ(bridge.consume_action(), c.action);
        EXPECT_TRUE(window->ui->answers.empty());  // taken once
    }
    // A throwing page reads as no action, so the frame can go on.
    window->ui->fail_consume = true;
    EXPECT_EQ(bridge.consume_action(), std::nullopt);

    window->ui->fail_focus = true;
    bridge.focus();  // the failure stays inside
    // The count shows that focus() did reach the page and that the bridge swallowed the exception,
    // rather than skipping the call.
    EXPECT_EQ(window->ui->focus_calls, 1);
}

// ---------------------------------------------------------------------------
// The overlay on a headless browser-build game

const char MENU_PAYLOAD[] =
    R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, "leftLines": [], )"
    R"("rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", "modalKicker": "", )"
    R"("modalTitle": "", "modalBody": "", "modalLines": [], "primaryAction": "", "primaryLabel": "", )"
    R"("secondaryAction": "", "secondaryLabel": ""})";

// Adds a page to the engine's fixture. The test and the overlay share window, so a test can queue
// answers or swap the page object between frames. make_web() has to come first: until then window
// is null and page() has nothing to refer to.
class OverlayTest : public engine_test::EngineTest {
protected:
    // Makes a fresh game with a fresh page, so that sent states and focus calls count from
    // nothing. Tests with several cases call it again for each one. The overlay goes on before the
    // first frame, and the true passed to make() asks for the browser build, without which the
    // overlay does not install itself.
    game::Game& make_web() {
        make(1440, 900, true);
        window = std::make_shared<FakeWindow>();
        window->ui = std::make_shared<FakeUi>();
        browser::apply_web_dom_overlay(g(), "novari_53", window);
        return g();
    }
    // Follows window->ui at each call, so after a replacement it means the new object. It must not
    // be called while ui is null.
    FakeUi& page() { return *window->ui; }
    // The payload of the last frame, checked against what the page was sent.
    JsonValue payload() {
        // Built anew from the game and compared with the last text sent, so the two agree only if
        // a frame has run since the game last changed.
        JsonValue p = browser::_build_payload(g());
        EXPECT_FALSE(page().states.empty());
        // EXPECT_FALSE does not end the function, so back() needs this guard against an empty
        // list.
        if (!page().states.empty()) {
            EXPECT_EQ(page().states.back(), to_json_text(p));
        }
        return p;
    }
    // Queues the action and runs the one frame that takes it. Actions take effect in queue order,
    // so an answer left over from before would be used first.
    void act(std::string action) {
        page().answers.push_back(std::move(action));
        frame();
    }
    // Counts from 1, unlike the index that start_level() takes.
    int level() { return g().level_manager->get_level_info().level; }
    int question() { return g().level_manager->get_level_info().question; }
    // Plays level (1-based) from its start to its end with every answer right.
    void play_level(int level_number) {
        // start_level() counts from 0, so play_level(7) starts index 6. Jumping there leaves the
        // earlier levels unplayed, and they add nothing to the totals. After the last level the
        // game stands in game_complete, after others in level_complete.
        g().start_level(level_number - 1);
        for (int i = 0; i < gamedata::TRIALS_PER_LEVEL; ++i) answer(true);
    }

    // Empty until make_web() or the test itself fills it.
    std::shared_ptr<FakeWindow> window;
};

// ---------------------------------------------------------------------------
// Small lookups

TEST_F(OverlayTest, GameInfoCapturesThroughTheTextLookup) {
    // One record for the bundles below; each reads the keys it needs, and the four values differ
    // so that a mix-up shows.
    const browser::LevelInfoRecord info{{"level", 3}, {"found", 2}, {"total", 5}, {"hints", 1}};
    game::Game& with_lookup = make_web();

    // Given a game, words come from its text table. "level" is there and reads "단계"; "found",
    // "controls_hint" and "hint" are not, and come back as the keys themselves.
    const auto ours = browser::_capture_game_info("novari_9", &with_lookup, info);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->left_lines, (Strings{"단계 3", "found 2 / 5"}));
    EXPECT_EQ(ours->center_line, "controls_hint");
    EXPECT_EQ(ours->right_lines, Strings{"hint 1"});

    // Without a game there is no table to ask, and the bundle's own Korean words stand in.
    const auto bare = browser::_capture_game_info("novari_9", nullptr, info);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->left_lines, (Strings{"단계 3", "찾음 2 / 5"}));
    EXPECT_EQ(bare->center_line, "목표 도형을 찾아 눌러 주세요");
    EXPECT_EQ(bare->right_lines, Strings{"힌트 1"});

    // Missing values, unfit arguments and unknown bundles.
    const auto empty = browser::_capture_game_info("novari_8", nullptr, browser::LevelInfoRecord{}, {"mode_key"});
    // A missing level leaves its place blank, while missing counts read as 0. The third argument
    // names the centre line, and with no table behind it a default sentence is used.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->left_lines, (Strings{"단계 ", "문제 0 / 0"}));
    EXPECT_EQ(empty->center_line, "같은 모양을 찾아 주세요");
    EXPECT_EQ(browser::_capture_game_info("novari_8", &with_lookup, info, {"mode_key"})->center_line, "mode_key");
    // Three ways to get no capture: novari_8 without its extra argument, novari_9 without a
    // record, and novari_53, for which this function has no texts. An empty result differs from a
    // capture with empty lines.
    EXPECT_FALSE(browser::_capture_game_info("novari_8", nullptr, info));
    EXPECT_FALSE(browser::_capture_game_info("novari_9", nullptr, std::nullopt));
    EXPECT_FALSE(browser::_capture_game_info("novari_53", nullptr, info));
    // Here the extra argument is a flag, and true picks the line that asks the player to remember
    // the cards.
    EXPECT_EQ(browser::_capture_game_info("novari_7", nullptr, info, {true})->center_line, "카드를 먼저 기억하세요");
    EXPECT_EQ(browser::_capture_game_info("novari_10", nullptr, info)->right_lines, Strings{"R 키로 다시 시작"});

    // The helpers take a null game: it is not at its last level, and a text key comes back
    // unchanged. With a game the extra argument plays no part, as the key is found in the table.
    EXPECT_FALSE(browser::_safe_is_last(nullptr));
    EXPECT_EQ(browser::_lang_text(nullptr, "key"), "key");
    EXPECT_EQ(browser::_lang_text(&with_lookup, "level", "ignored"), "단계");
}

TEST_F(OverlayTest, MenuPayloadIsTheExactText) {
    make_web();
    frame();
    // One frame, one text: the first payload goes out because the bridge's cache starts empty.
    ASSERT_EQ(page().states.size(), 1u);
    // Compared byte for byte, which pins the members' order, the spacing and the empty members
    // too. The bridge compares texts in the same way, so a change in form alone would count as a
    // new payload.
    EXPECT_EQ(page().states[0], MENU_PAYLOAD);
    EXPECT_EQ(page().states[0].size(), 336u);
    frames(3);
    EXPECT_EQ(page().states.size(), 1u);  // unchanged, not sent again
}

// The browser loop skips frames whose picture is unchanged: no draw, no
// payload. Page actions still act in the frame that takes them, and a page
// object that turns up late gets the payload at once: until then the game
// is not at rest, so the loop does not sleep.
TEST_F(OverlayTest, AtRestNothingIsSentAndActionsStillActAtOnce) {
    make_web();
    // Holds on to the page object while the window has none, so that the very same object can
    // arrive late.
    const std::shared_ptr<FakeUi> ui = window->ui;
    window->ui = nullptr;
    for (int i = 0; i < 5; ++i) g().run_frame();
    EXPECT_FALSE(g().at_rest()) << "the frames go on while the page is missing";
    window->ui = ui;
    g().run_frame();
    ASSERT_EQ(page().states.size(), 1u);
    EXPECT_EQ(page().states[0], MENU_PAYLOAD);
    // Thirty more frames with nothing new must add no text, and by then the game may report that
    // it is at rest.
    for (int i = 0; i < 30; ++i) g().run_frame();
    EXPECT_EQ(page().states.size(), 1u);
    EXPECT_TRUE(g().at_rest());

    // Names the text alternative outright, so the literal cannot end up as one of the variant's
    // other types.
    page().answers.emplace_back(std::in_place_type<std::string>, "start");
    g().run_frame();
    EXPECT_EQ(g().state, "playing");
    // The frame that took "start" also sent the playing payload: the action is handled before the
    // payload is built, so the page does not lag a frame behind.
    ASSERT_EQ(page().states.size(), 2u);
    EXPECT_EQ(page().states[1], to_json_text(browser::_build_payload(g())));

    engine_test::push_key(gfx::keys::SPACE);
    g().run_frame();
    ASSERT_EQ(page().states.size(), 3u);
    EXPECT_NE(page().states[2].find(R"("toastText": "\u)"), std::string::npos) << page().states[2];
}

TEST_F(OverlayTest, NotInstalledOffTheBrowserBuild) {
    // The last argument is false here, so this is not a browser build; the page is there with an
    // action waiting, and still must not be asked.
    make(1440, 900, false);
    window = std::make_shared<FakeWindow>();
    window->ui = std::make_shared<FakeUi>();
    window->ui->answers = {std::string("start")};
    browser::apply_web_dom_overlay(g(), "novari_53", window);
    // The short form without a window must do nothing either.
    browser::apply_web_dom_overlay(g(), "novari_53");
    frames(2);
    EXPECT_TRUE(page().states.empty());
    // The queued "start" is still there, which shows that the page was not polled, not merely that
    // its answer was ignored.
    EXPECT_EQ(page().answers.size(), 1u);
    EXPECT_EQ(g().state, "menu");
}

TEST_F(OverlayTest, StartFromTheMenu) {
    make_web();
    frame();
    // Leftovers such as an earlier game would leave; "start" must put them back to zero.
    g().total_score = 9;
    g().total_trials = 12;
    g().license_scroll_offset = 4;
    act("start");
    EXPECT_EQ(g().state, "playing");
    // An action that applied hands the keyboard focus back to the canvas, once.
    EXPECT_EQ(page().focus_calls, 1);
    EXPECT_EQ(g().total_score, 0);
    EXPECT_EQ(g().total_trials, 0);
    EXPECT_EQ(g().license_scroll_offset, 0);
    EXPECT_TRUE(g().session_active);

    // payload() also compares this with the text the page was sent, so the checks below hold for
    // both.
    const JsonValue p = payload();
    EXPECT_EQ(lines(p, "leftLines"), (Strings{"단계 1", "문항 1 / 5"}));
    EXPECT_EQ(text(p, "centerLine"), "어떤 마음인지 골라 주세요.");
    EXPECT_EQ(lines(p, "rightLines"), Strings{"점수 0"});
    const JsonValue::Array& blocks = list(p, "contentBlocks");
    ASSERT_EQ(blocks.size(), 3u);
    // Blocks, rectangles and options share one index. If they fell out of step, the page would
    // write an answer's words on another answer's button.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const gfx::Rect& r = g().option_rects[i];
        const JsonValue& b = blocks[i];
        // Compared as text, so the members' order counts along with their values.
        EXPECT_EQ(to_json_text(b), to_json_text(JsonValue::object()
                                                    .add("x", r.x)
                                                    .add("y", r.y)
                                                    .add("w", r.width)
                                                    .add("h", r.height)
                                                    .add("text", levels().current_trial->options[i])
                                                    .add("fontSize", 49)
                                                    .add("fontWeight", 800)
                                                    .add("color", "#342e36")
                                                    .add("paddingX", 14)
                                                    .add("paddingY", 8)
                                                    .add("lineHeight", 1.15)));
    }
}

// A snapshot of everything a dropped action must leave alone.
struct Fields {
    // Wide enough to notice an action that starts, stops, scrolls or scores by mistake. The
    // defaulted comparison covers each member, so a field added here is compared without further
    // work.
    std::string state;
    int total_score, total_trials, feedback_timer, level_index;
    long long scroll;
    Strings summary;
    std::string feedback;
    bool session;
    friend bool operator==(const Fields&, const Fields&) = default;
};
Fields fields_of(const engine::ChoiceGame& g) {
    // Filled by position: the order must follow the declarations in Fields, or two numbers of the
    // same type could change places unnoticed.
    return {g.state,          g.total_score,   g.total_trials, g.feedback_timer, g.level_manager->level_index(),
            g.license_scroll_offset, g.summary_lines, g.feedback_text, g.session_active};
}

TEST_F(OverlayTest, ActionsThatDoNotApplyAreDropped) {
    struct Case {
        const char* state;
        const char* action;
    };
    // Three kinds are mixed here: a known action in a state where it does not apply, a known
    // action in other letters or with a space before it, and an unknown word. Names are matched
    // exactly, so "Start" and " start" are as unknown as "bogus".
    const Case cases[] = {
        {"playing", "start"},  {"feedback", "next"}, {"playing", "guide"},   {"license", "guide"},
        {"menu", "menu"},      {"menu", "next"},     {"menu", "restart"},    {"level_complete", "restart"},
        {"level_complete", "guide"}, {"menu", "Guide"},
        {"menu", "Start"},     {"menu", "bogus"},    {"level_complete", "MENU"}, {"menu", " start"},
        {"license", "start"},  {"game_complete", "next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " in " + c.state);
        make_web();
        // A running session gives a wrongly accepted action something to disturb, since stopping
        // or restarting it would show in the fields.
        g()._start_new_game();
        // Feedback is reached through a real wrong answer, so that its timer and message are set;
        // the other states are simply written in below.
        if (std::string_view(c.state) == "feedback") g()._handle_choice(wrong_index());
        g().state = c.state;
        // Not zero, so an action that resets the scroll by mistake is noticed.
        g().license_scroll_offset = 3;
        const Fields before = fields_of(g());
        // A second bridge over the same page, so that _handle_action can be called directly, with
        // no frame that would itself change the game. Its focus calls are counted by the same
        // FakeUi.
        browser::BrowserOverlayBridge bridge(window);
        EXPECT_FALSE(browser::_handle_action(g(), c.action, bridge));
        EXPECT_EQ(fields_of(g()), before);
        EXPECT_EQ(page().focus_calls, 0);
    }
    // Nothing at all is no action either.
    browser::BrowserOverlayBridge bridge(window);
    EXPECT_FALSE(browser::_handle_action(g(), std::nullopt, bridge));
    EXPECT_FALSE(browser::_handle_action(g(), "", bridge));
}

TEST_F(OverlayTest, MenuFromLevelCompleteStopsTheSessionAndStartBeginsAnew) {
    make_web();
    act("start");
    // The first answer is wrong and the other four are right, hence "4 / 5" below.
    for (int i = 0; i < gamedata::TRIALS_PER_LEVEL; ++i) answer(i != 0);
    ASSERT_EQ(g().state, "level_complete");
    frame();
    const JsonValue done = payload();
    EXPECT_EQ(lines(done, "modalLines"), Strings{"이번 단계 점수 4 / 5"});
    // Ending a level writes no row; the session is still open until the menu action stops it.
    EXPECT_TRUE(log_rows().empty());

    act("menu");
    EXPECT_EQ(g().state, "menu");
    // One call for "start" and one for "menu".
    EXPECT_EQ(page().focus_calls, 2);
    ASSERT_EQ(log_rows().size(), 1u);
    EXPECT_NE(log_rows()[0].find(",stopped,"), std::string::npos);
    EXPECT_TRUE(g().summary_lines.empty());
    EXPECT_EQ(g().total_score, 4);  // kept until the next start
    EXPECT_EQ(to_json_text(payload()), MENU_PAYLOAD);

    act("start");
    EXPECT_EQ(g().state, "playing");
    EXPECT_TRUE(g().session_active);
    // The new session starts from zero and adds no row yet, so the log still holds the one from
    // the stopped session.
    EXPECT_EQ(g().total_score, 0);
    EXPECT_EQ(g().total_trials, 0);
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(question(), 1);
    EXPECT_EQ(log_rows().size(), 1u);
}

TEST_F(OverlayTest, NextFromLevelSevenStartsLevelEightWithFourAnswers) {
    make_web();
    // Started directly and not through the page, so the single focus call at the end belongs to
    // "next".
    g()._start_new_game();
    play_level(7);
    ASSERT_EQ(g().state, "level_complete");
    act("next");
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(level(), 8);
    EXPECT_EQ(question(), 1);
    // Level 1 shows three answers and level 8 four, so the page must be sent a new set of blocks,
    // not the old ones with new words.
    EXPECT_EQ(list(payload(), "contentBlocks").size(), 4u);
    EXPECT_EQ(page().focus_calls, 1);
}

TEST_F(OverlayTest, NextAfterTheLastLevelCompletesTheGame) {
    make_web();
    g()._start_new_game();
    // The last level's index is one less than the number of levels. No question needs answering,
    // because the state is set by hand next.
    g().start_level(gamedata::TOTAL_LEVELS - 1);
    g().state = "level_complete";  // the engine itself goes straight to game complete
    act("next");
    EXPECT_EQ(g().state, "game_complete");
    EXPECT_FALSE(g().session_active);
    // Moving past the last level closes the session as "completed", where leaving through the menu
    // gives "stopped".
    ASSERT_EQ(log_rows().size(), 1u);
    EXPECT_NE(log_rows()[0].find(",completed,"), std::string::npos);
}

TEST_F(OverlayTest, MenuFromGameCompleteWritesNoSecondRow) {
    make_web();
    g()._start_new_game();
    play_level(gamedata::TOTAL_LEVELS);
    ASSERT_EQ(g().state, "game_complete");
    // The row was written when the game completed. The session is closed by then, so going to the
    // menu finds nothing left to log.
    ASSERT_EQ(log_rows().size(), 1u);
    act("menu");
    EXPECT_EQ(g().state, "menu");
    EXPECT_EQ(log_rows().size(), 1u);
    EXPECT_EQ(page().focus_calls, 1);
}

TEST_F(OverlayTest, MenuFromTheGuideResetsItsScroll) {
    make_web();
    // The key opens the guide from the menu, with no page action and no session started.
    engine_test::push_key(gfx::keys::I);
    frame();
    ASSERT_EQ(g().state, "license");
    // Not zero, so the reset by "menu" can be seen.
    g().license_scroll_offset = 7;
    act("menu");
    EXPECT_EQ(g().state, "menu");
    EXPECT_EQ(g().license_scroll_offset, 0);
    EXPECT_FALSE(g().session_active);
    EXPECT_TRUE(log_rows().empty());
}

TEST_F(OverlayTest, MenuFromARunningQuestionStopsTheSessionAndEndsTheMessage) {
    for (const bool during_feedback : {false, true}) {
        SCOPED_TRACE(during_feedback ? "feedback" : "playing");
        make_web();
        act("start");
        // One right answer first, so that the row written below has something to count.
        answer(true);
        if (during_feedback) {
            // In the feedback case a second right answer is clicked, and "menu" arrives while its
            // message is still showing.
            const gfx::Rect r = g().option_rects[static_cast<std::size_t>(right_index())];
            engine_test::push_click(r.centerx(), r.centery());
            frame();
            ASSERT_EQ(g().state, "feedback");
        }
        const std::size_t rows_before = log_rows().size();  // one log directory for both cases
        act("menu");
        EXPECT_EQ(g().state, "menu");
        // The timer and the text have to go together with the state. Left behind, the message
        // could turn up in the menu, whose payload is expected to be the exact empty one.
        EXPECT_EQ(g().feedback_timer, 0);
        EXPECT_TRUE(g().feedback_text.empty());
        EXPECT_FALSE(g().session_active);
        EXPECT_EQ(page().focus_calls, 2);
        ASSERT_EQ(log_rows().size(), rows_before + 1);
        const std::string row = log_rows().back();
        EXPECT_NE(row.find(",stopped,"), std::string::npos) << row;
        // The two cases differ in one number: 1 when just the first question was answered, 2 when
        // the second was answered too before the menu action. The answer still showing its message
        // is thus counted.
        EXPECT_NE(row.find(during_feedback ? ",ko,0,2,0," : ",ko,0,1,0,"), std::string::npos) << row;
        EXPECT_EQ(to_json_text(payload()), MENU_PAYLOAD);
    }
}

// The page's texts record knows every dialog the game can show by the name
// the dialog is sent under, and its words agree with the dialogs': a Korean
// heading, the one name of going back on every button that goes back, and
// for a hint that names a key, a hint for a finger that names none.
TEST_F(OverlayTest, PageTextsRecordCoversEveryDialog) {
    make_web();
    const JsonValue texts = browser::_build_page_texts(g());
    EXPECT_EQ(text(texts, "title"), gamedata::GAME_TITLE);
    EXPECT_EQ(text(texts, "subtitle"), gamedata::GAME_SUBTITLE);
    EXPECT_EQ(text(texts, "guideTitle"), "게임 안내");
    EXPECT_EQ(text(texts, "guideText"), gamedata::LICENSE_TEXT);
    // The page recognises the guide by the kicker it is sent with, so both sides must use the same
    // word.
    EXPECT_EQ(text(texts, "guideDialog"), browser::_capture_license().modalKicker);
    const std::string back = text(texts, "backLabel");
    EXPECT_EQ(back, "처음 화면으로");

    // Looks for the two keys the dialogs speak of, Esc and the space bar; a hint that named
    // another key would need it added here.
    const auto names_a_key = [](const std::string& s) {
        return s.find("Esc") != std::string::npos || s.find("스페이스") != std::string::npos;
    };
    const struct {
        const char* name;
        engine::ModalRecord modal;
    } cases[] = {
        {"level complete", browser::_capture_level_complete({ArgValue::list_of({"a"}), false})},
        {"last level complete", browser::_capture_level_complete({true})},
        {"game complete", browser::_capture_game_complete({})},
        {"guide", browser::_capture_license()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dialogs are looked up by the kicker in the payload. Both forms of level complete are
        // sent as "ROUND CLEAR" and share one entry, so its words must suit either.
        const JsonValue* own = field(texts, "dialogs").find(c.modal.modalKicker);
        ASSERT_NE(own, nullptr) << c.modal.modalKicker;
        const std::string kicker = text(*own, "kicker");
        EXPECT_FALSE(kicker.empty());
        // No Latin letter may remain, which shows that the heading is a Korean one and not the
        // kicker's English copied over.
        EXPECT_EQ(kicker.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << kicker;
        const std::string touch = text(*own, "touchBody");
        // The finger's hint is required just where the dialog's own body names a key.
        if (names_a_key(c.modal.modalBody)) {
            EXPECT_FALSE(touch.empty());
            EXPECT_FALSE(names_a_key(touch)) << touch;
        }
        // Either button can be the one that goes back: the primary on the guide and at the game's
        // end, the secondary after a level.
        if (c.modal.primaryAction == "menu") {
            EXPECT_EQ(c.modal.primaryLabel, back);
        }
        if (c.modal.secondaryAction == "menu") {
            EXPECT_EQ(c.modal.secondaryLabel, back);
        }
    }
    // The guide's hints name its button as the button reads.
    const std::string quoted_back = "‘" + back + "’";
    // The hint quotes the button's label with its quotation marks, so renaming the button without
    // the hint fails here.
    EXPECT_NE(browser::_capture_license().modalBody.find(quoted_back), std::string::npos);
    EXPECT_NE(text(*field(texts, "dialogs").find("GUIDE"), "touchBody").find(quoted_back), std::string::npos);
}

// The residents' texts are the text table's own, each under its key in
// camelCase: a key the table lacks would reach the page as the key itself.
TEST_F(OverlayTest, PageTextsRecordTakesTheResidentsTextsFromTheTable) {
    make_web();
    const JsonValue texts = browser::_build_page_texts(g());
    const JsonValue& residents = field(texts, "residents");
    const auto& members = std::get<JsonValue::Object>(residents.storage());
    // An empty record would pass the loop below without checking anything.
    EXPECT_FALSE(members.empty());
    for (const auto& [name, value] : members) {
        const std::string shown = std::get<std::string>(value.storage());
        // Looks for the shown words among the table's texts. A key that was not found comes
        // through as the key itself, for instance "who_plays_hint", and matches no text.
        const bool in_table = std::any_of(std::begin(gamedata::TRANSLATIONS), std::end(gamedata::TRANSLATIONS),
                                          [&](const gamedata::Translation& t) { return t.text == shown; });
        EXPECT_TRUE(in_table) << name << ": " << shown;
    }
    // One member is followed by name, since the loop above would not notice two texts that had
    // changed places.
    EXPECT_EQ(text(residents, "whoPlaysHint"), g().language_manager.get_text("who_plays_hint"));
    EXPECT_EQ(text(residents, "guest"), "손님");
}

TEST_F(OverlayTest, GuideOpensFromTheMenuAndClosesWithMenu) {
    make_web();
    frame();
    act("guide");
    EXPECT_EQ(g().state, "license");
    EXPECT_EQ(page().focus_calls, 1);
    const JsonValue guide = payload();
    EXPECT_EQ(text(guide, "modalKicker"), "GUIDE");
    EXPECT_EQ(text(guide, "primaryAction"), "menu");
    act("menu");
    EXPECT_EQ(g().state, "menu");
    // Opening and closing the guide starts no session, so there is nothing to log.
    EXPECT_TRUE(log_rows().empty());
}

// The page answers focusCanvas() with whether the player was last using the
// keyboard; the ring follows it, and any other answer leaves it alone.
TEST_F(OverlayTest, FocusRingFollowsThePagesKeyboardFlag) {
    struct Case {
        const char* name;
        PageAnswer answer;
        bool ring_before;
        bool ring_after;
    };
    // Two booleans that change the ring, and three answers that must not. "No answer" is tried
    // with the ring on and off, as one of them alone would also pass if the ring were simply set
    // to a fixed value. The text "true" is not the boolean.
    const Case cases[] = {
        {"keyboard", true, false, true},
        {"pointer", false, true, false},
        {"no answer", std::monostate{}, true, true},
        {"no answer", std::monostate{}, false, false},
        {"a text", std::string("true"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_web();
        frame();
        page().focus_answer = c.answer;
        // Set after the first frame and just before the action, so the change seen below comes
        // from the action's own frame.
        g().focus_ring_visible = c.ring_before;
        act("start");
        ASSERT_EQ(g().state, "playing");
        EXPECT_EQ(g().focus_ring_visible, c.ring_after);
    }
}

// The page's "시작하기", "다음 단계" and "처음으로" buttons vanish when the
// screen changes, so a double click's second click lands on the canvas: on an
// answer button, or in the menu, where it would start a game.
TEST_F(OverlayTest, AClickRightAfterAPageActionIsTheDoubleClicksSecondHalf) {
    struct Case {
        const char* action;
        // Brings the game to a screen where the action applies: the menu itself for "start", a
        // finished level for "next" and the finished game for "menu".
        std::function<void()> reach;
        const char* opens;
    };
    const Case cases[] = {
        {"start", [] {}, "playing"},
        {"next", [this] { play_level(1); }, "playing"},
        {"menu", [this] { play_level(gamedata::TOTAL_LEVELS); }, "menu"},
    };
    // Written out because the menu has no answer rectangles to ask for. Its centre is (160 + 548 /
    // 2, 436 + 126 / 2) = (434, 499).
    const gfx::Rect button0{160, 436, 548, 126};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        make_web();
        c.reach();
        frame();
        act(c.action);
        ASSERT_EQ(g().state, c.opens);
        // Taken after the action, which may itself change them; from here on just the click could.
        const int trials = g().total_trials;
        const bool session = g().session_active;
        engine_test::push_click(button0.centerx(), button0.centery());
        frame();
        EXPECT_EQ(g().state, c.opens);
        EXPECT_EQ(g().total_trials, trials);
        EXPECT_EQ(g().session_active, session);

        // The fixture's clock is moved and nothing waits. The same click at the same point now
        // counts, which shows that the earlier one was dropped for its time and not for its place.
        now_ms += 500.0;
        engine_test::push_click(button0.centerx(), button0.centery());
        frame();
        EXPECT_NE(g().state, c.opens) << "half a second later a click counts";
    }
}

TEST_F(OverlayTest, WrongAnswerToast) {
    make_web();
    act("start");
    now_ms += 1000.0;  // a look at the face first: a click at once would be a double click's second half
    const gfx::Rect r = g().option_rects[static_cast<std::size_t>(wrong_index())];
    engine_test::push_click(r.centerx(), r.centery());
    frame();
    const JsonValue p = payload();
    EXPECT_EQ(text(p, "toastText"), "눈썹과 입 모양을 다시 보세요.");
    // draw_feedback() is given a colour as well as the words, but the payload carries the words
    // alone.
    EXPECT_EQ(page().states.back().find("d75f5f"), std::string::npos);  // the message colour stays behind
}

TEST_F(OverlayTest, PayloadPerState) {
    struct Case {
        // reach brings the new game to the state; the other members are what the page must then be
        // told. blocks is the number of answer texts laid over the canvas.
        const char* name;
        std::function<void()> reach;
        bool menu, hud, modal;
        Strings left;
        std::string center;
        Strings right;
        std::size_t blocks;
        std::string toast;
        std::string title;
        Strings modal_lines;
    };
    const Strings hud_left{"단계 1", "문항 1 / 5"};
    const Case cases[] = {
        {"playing", [this] { act("start"); }, false, true, false, hud_left,
         "어떤 마음인지 골라 주세요.", {"점수 0"}, 3, "", "", {}},
        {"feedback after a right answer",
         [this] {
             act("start");
             // Chosen directly, with no click to aim or to time. The frame after it draws the
             // message that becomes the toast.
             g()._handle_choice(right_index());
             frame();
         },
         false, true, false, hud_left, "어떤 마음인지 골라 주세요.", {"점수 1"}, 3, "맞았습니다.", "", {}},
        {"level_complete",
         [this] {
             act("start");
             // The third answer is wrong, which leaves 4 of 5.
             for (int i = 0; i < gamedata::TRIALS_PER_LEVEL; ++i) answer(i != 2);
             frame();
         },
         false, false, true, {}, "", {}, 0, "", "단계를 마쳤습니다", {"이번 단계 점수 4 / 5"}},
        {"game_complete",
         [this] {
             act("start");
             // Only the last level is played in this session, so the whole game's score is 5 of 5.
             play_level(gamedata::TOTAL_LEVELS);
             frame();
         },
         false, false, true, {}, "", {}, 0, "", "모든 단계를 마쳤습니다", {"전체 점수 5 / 5"}},
        {"license",
         [] {
             // Just queued here; the loop's own frame() reads the key and opens the guide.
             engine_test::push_key(gfx::keys::I);
         },
         false, false, true, {}, "", {}, 0, "", "게임 안내", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_web();
        c.reach();
        // The payload is built from what a frame captured, so one must run after reach(). Where
        // reach() ran one itself, a second changes nothing.
        frame();
        const JsonValue p = payload();
        EXPECT_EQ(flag(p, "menuVisible"), c.menu);
        EXPECT_EQ(flag(p, "hudVisible"), c.hud);
        EXPECT_EQ(flag(p, "modalVisible"), c.modal);
        // The menu and the dialogs take the pointer for the page. The HUD alone leaves it to the
        // canvas, where the answers are clicked.
        EXPECT_EQ(flag(p, "blockPointer"), c.menu || c.modal);
        EXPECT_EQ(lines(p, "leftLines"), c.left);
        EXPECT_EQ(text(p, "centerLine"), c.center);
        EXPECT_EQ(lines(p, "rightLines"), c.right);
        EXPECT_EQ(list(p, "contentBlocks").size(), c.blocks);
        EXPECT_EQ(text(p, "toastText"), c.toast);
        EXPECT_EQ(text(p, "modalTitle"), c.title);
        EXPECT_EQ(lines(p, "modalLines"), c.modal_lines);
        // With no dialog these must be empty texts and still be present; the page is sent a full
        // set of members in each state.
        if (!c.modal) {
            for (const char* key : {"modalKicker", "modalBody", "primaryAction", "primaryLabel", "secondaryAction",
                                    "secondaryLabel"}) {
                EXPECT_EQ(text(p, key), "") << key;
            }
        }
        // All 17 members, in their order.
        Strings keys;
        for (const auto& member : std::get<JsonValue::Object>(p.storage())) keys.push_back(member.first);
        // The order is checked because the bridge compares whole texts: members that changed
        // places would look like a new payload.
        EXPECT_EQ(keys, (Strings{"menuVisible", "hudVisible", "modalVisible", "blockPointer", "leftLines",
                                 "rightLines", "centerLine", "contentBlocks", "toastText", "modalKicker",
                                 "modalTitle", "modalBody", "modalLines", "primaryAction", "primaryLabel",
                                 "secondaryAction", "secondaryLabel"}));
    }
}

TEST_F(OverlayTest, PayloadRulesForCapturesAndStatesThisGameNeverReaches) {
    make_web();
    // A dialog captured in an active state is shown over the HUD.
    g()._start_new_game();
    // Captures are cleared and written by hand, and _build_payload() is called with no frame
    // between, so what is checked depends on these values alone.
    g()._velt_overlay_capture = {};
    g()._velt_overlay_capture.modal = browser::_capture_license();
    JsonValue p = browser::_build_payload(g());
    EXPECT_TRUE(flag(p, "hudVisible"));
    EXPECT_TRUE(flag(p, "modalVisible"));
    EXPECT_TRUE(flag(p, "blockPointer"));

    // game_over is an overlay state without a default dialog.
    g().state = "game_over";
    g()._velt_overlay_capture = {};
    // A message captured in this state is held back: toastText stays empty below.
    g()._velt_overlay_capture.toast = "hidden";
    p = browser::_build_payload(g());
    for (const char* key : {"menuVisible", "hudVisible", "modalVisible", "blockPointer"}) EXPECT_FALSE(flag(p, key));
    EXPECT_EQ(text(p, "toastText"), "");
    EXPECT_TRUE(list(p, "contentBlocks").empty());

    // Without a captured dialog the state's default stands in.
    g().state = "level_complete";
    g()._velt_overlay_capture = {};
    // The default has the usual title but no lines, as the score text comes from the captured
    // dialog.
    p = browser::_build_payload(g());
    EXPECT_EQ(text(p, "modalTitle"), "단계를 마쳤습니다");
    EXPECT_TRUE(list(p, "modalLines").empty());
    g().state = "game_complete";
    EXPECT_EQ(text(browser::_build_payload(g()), "modalKicker"), "COMPLETE");

    // A captured HUD is sent even outside the active states.
    g()._velt_overlay_capture.hud = engine::HudRecord{{"a"}, "c", {"b"}};
    p = browser::_build_payload(g());
    EXPECT_EQ(lines(p, "leftLines"), Strings{"a"});
    EXPECT_EQ(text(p, "centerLine"), "c");

    // "restart" applies only in game_over, restarting the current level.
    g()._start_new_game();
    // Index 4 is level 5. One question is then answered, so that the return to question 1 shows a
    // real restart of the level.
    g().start_level(4);
    g()._handle_choice(right_index());
    g().state = "game_over";
    browser::BrowserOverlayBridge bridge(window);
    // True means that the action applied; with it comes the one focus call checked below.
    EXPECT_TRUE(browser::_handle_action(g(), std::string("restart"), bridge));
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(level(), 5);
    EXPECT_EQ(question(), 1);
    EXPECT_EQ(page().focus_calls, 1);
}

TEST_F(OverlayTest, OneActionPerFrameAndLateOrReplacedPages) {
    make(1440, 900, true);
    // Set up by hand rather than by make_web(), because the window must start without a page
    // object.
    window = std::make_shared<FakeWindow>();  // no page object yet
    browser::apply_web_dom_overlay(g(), "novari_53", window);
    frames(2);

    window->ui = std::make_shared<FakeUi>();
    // Two equal actions wait at once. If one frame took both, the queue would be empty after the
    // first.
    page().answers = {std::string("start"), std::string("start")};
    frame();
    EXPECT_EQ(g().state, "playing");
    // One text and not two: "start" is handled before the payload is sent, so the late page does
    // not see the menu first.
    ASSERT_EQ(page().states.size(), 1u);  // the late page gets the current payload
    EXPECT_EQ(page().answers.size(), 1u);
    frame();
    EXPECT_EQ(g().state, "playing");  // the second "start" is dropped while playing
    EXPECT_TRUE(page().answers.empty());

    // A replaced page object hears nothing until the payload changes.
    window->ui = std::make_shared<FakeUi>();
    frames(3);
    EXPECT_TRUE(page().states.empty());
    // The answer brings a message and a new score, which is the change that the replaced page was
    // waiting for.
    g()._handle_choice(right_index());
    frame();
    EXPECT_EQ(page().states.size(), 1u);
}

TEST_F(OverlayTest, RendererScreensAreRecordedNotDrawn) {
    make_web();
    screens::UIRenderer& r = *g().ui_renderer;
    g()._velt_overlay_capture = {};
    // A centre line that was not given becomes the empty text, and missing right lines an empty
    // list, so the payload need not tell absent from empty.
    r.draw_top_bar({"l"}, std::nullopt, std::nullopt);
    ASSERT_TRUE(g()._velt_overlay_capture.hud);
    EXPECT_EQ(g()._velt_overlay_capture.hud->center_line, "");
    EXPECT_TRUE(g()._velt_overlay_capture.hud->right_lines.empty());
    r.draw_feedback("첫째", gamedata::COLORS.ERROR);
    r.draw_feedback("둘째", gamedata::COLORS.SUCCESS);
    EXPECT_EQ(g()._velt_overlay_capture.toast, "둘째");  // the last call counts
    // The three dialogs share one place in the capture, and each call replaces the one before; the
    // checks after each call rely on that.
    r.draw_level_complete({"x"}, true);
    EXPECT_EQ(g()._velt_overlay_capture.modal->modalTitle, "마지막 단계를 마쳤습니다");
    r.draw_game_complete({});
    EXPECT_EQ(g()._velt_overlay_capture.modal->modalKicker, "COMPLETE");
    r.draw_license(40);
    EXPECT_EQ(g()._velt_overlay_capture.modal->modalKicker, "GUIDE");
    r.draw_menu();

    // Nothing reaches the canvas: it stays one flat background colour.
    g().screen.fill(gamedata::COLORS.BACKGROUND);
    r.draw_menu();
    r.draw_top_bar({"단계 1"}, std::string("가운데"), Strings{"점수 0"});
    r.draw_feedback("맞았습니다.", gamedata::COLORS.SUCCESS);
    r.draw_level_complete({"이번 단계 점수 4 / 5"}, false);
    r.draw_game_complete({"전체 점수 1 / 1"});
    r.draw_license(0);
    // Samples one point in 30 each way, which gives 48 by 30 or 1440 points over the whole canvas.
    for (int y = 0; y < 900; y += 30) {
        for (int x = 0; x < 1440; x += 30)
            ASSERT_EQ(g().screen.get_at(x, y), gamedata::COLORS.BACKGROUND) << x << "," << y;
    }
}

// ---------------------------------------------------------------------------
// The browser entry's loop, run natively

TEST_F(OverlayTest, WebEntryClosesTheSessionWhenTheLoopEnds) {
    std::ostringstream banner;
    // Output to std::cout is caught for the banner; saved keeps the real buffer so that it can be
    // put back.
    std::streambuf* saved = std::cout.rdbuf(banner.rdbuf());
    int frames_seen = 0;
    game::run_web([&]() -> std::unique_ptr<engine::ChoiceGame> {
        auto made = std::make_unique<game::Game>(options(1440, 900, true), game::RandomSource(3));
        // A session is open before the loop starts, so that there is one to close when it ends.
        made->_start_new_game();
        // Copied before the member is replaced. A wrapper that called made->frame_update instead
        // would call itself without end.
        const auto own_update = made->frame_update;
        made->frame_update = [&frames_seen, own_update] {
            ++frames_seen;
            own_update();
        };
        // Events left from set-up are thrown away, so the quit pushed next is the one the loop
        // finds.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine_test::push_quit();
        return made;
    });
    // Put back before the checks, so their output is seen, and before banner goes away, which
    // would leave std::cout with a buffer that no longer exists.
    std::cout.rdbuf(saved);
    EXPECT_NE(banner.str().find("Ondari"), std::string::npos);
    // The quit was waiting before the loop began, so the loop ends after a single frame; the row
    // below is then written by the way out and not by a page action.
    EXPECT_EQ(frames_seen, 1);
    ASSERT_EQ(log_rows().size(), 1u);
    EXPECT_NE(log_rows()[0].find(",stopped,"), std::string::npos);
}

}  // namespace
}  // namespace overlay_test
