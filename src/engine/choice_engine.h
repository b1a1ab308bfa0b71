#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/constants.h"
#include "gamedata/language.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "screens/ui_renderer.h"
#include "engine/choice_contract.h"
#include "engine/frame_drawer.h"
#include "engine/frame_view.h"
#include "engine/game_state.h"
#include "engine/image_cache.h"
#include "engine/overlay_capture.h"
#include "engine/question_face.h"
#include "engine/residents_screen.h"
#include "engine/read_aloud.h"
#include "engine/web_content_block.h"
#include "gfx/display.h"
#include "gfx/event.h"
#include "os/frame_clock.h"
#include "gfx/video.h"
#include "logs/answer_logger.h"
#include "residents/residents.h"
#include "logs/shared_session_logger.h"
#include "training/strength_staircase.h"

// The four-choice engine shared by the family: window, frame loop, state
// machine, sessions, answer layout and the play screen.
namespace engine {

// The three values a game of the family sets; nothing else differs.
// A pointer press that comes this soon after a pointer press or a page action
// changed the screen is the second half of a double click or double tap,
// meant for the screen before: it is ignored.
inline constexpr double DOUBLE_PRESS_MS = 500.0;

// While rows wait for a log that another program holds, they are tried
// again this often (in frames) away from the questions.
inline constexpr int LOG_RETRY_FRAMES = 300;

// The longest an answer's message waits for its spoken words to end: 10 s.
inline constexpr int FEEDBACK_SPOKEN_LIMIT_FRAMES = 10 * gamedata::FPS;

// What the centre made of a resident's rows from every device
// (game/centre_link.h), for a device to go on with them.
struct ResidentElsewhere {
    training::StrengthStaircases strengths;
    std::string strengths_up_to;  // rows answered after it go on from strengths
    std::string last_checkup;     // empty: none
};
using ResidentElsewhereSource = std::function<std::optional<ResidentElsewhere>(const residents::Resident&)>;

struct GameTraits {
    std::string CAPTION = "인지 훈련";
    std::string SESSION_NAME = "choice_game";
    int OPTION_COLUMNS = 2;
};

// Opens the display that a game draws on: its screen in layout units, the
// pixels per unit, the game's caption.
using DisplayOpener =
    std::function<std::unique_ptr<gfx::Display>(gfx::Size screen, double scale, const std::string& caption)>;

// How one engine object is set up. The programs' entries set the screen,
// the display and the pictures; the defaults suit tests and tools, which
// pick a screen size, a log directory or the browser build's behaviour.
struct EngineOptions {
    bool web = platform::IS_WEB_PLATFORM;
    // The screen's size, type sizes and scale; by default 1440 x 900 at 1.
    gamedata::ScreenSettings settings;
    // Default: a screen that nobody sees (gfx/offscreen_display.h).
    DisplayOpener open_display;
    // Default: a cache of the program's own assets/icons for this game alone.
    std::shared_ptr<ImageCache> pictures;
    // The logs' and the residents' folder; default: session_logs beside the
    // program, else the user's (support/program_settings.h chooses for the programs).
    std::optional<logs::LogPlace> log_dir;
    // Who plays from the start (added to the list when new); a guest when absent.
    std::optional<std::string> player;
    logs::WallClock wall_clock = std::chrono::system_clock::now;
    std::optional<os::FrameClock> frame_clock;  // default: the real clock
    os::FrameClock::Now steady_clock = os::steady_ms;  // times the presses
    platform::CanvasMetricsSource canvas_metrics = platform::get_web_canvas_metrics;
    // The voice that reads aloud, opened when the switch is first on.
    VoiceOpener open_voice = voice::open_korean_voice;
    // A new question's face moves from rest to its expression (face_onset
    // in the settings file; the page's own setting in the browser).
    bool face_onset = true;
};

class ChoiceGame {
public:
    ChoiceGame(GameTraits traits, std::unique_ptr<LevelManagerContract> level_manager, EngineOptions options = {});
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    const GameTraits traits;
    const bool web;
    const gamedata::ScreenSettings settings;

private:
    std::unique_ptr<gfx::Display> window_;
    std::shared_ptr<ImageCache> pictures_;

public:
    gfx::Surface& screen;
    os::FrameClock clock;
    gamedata::LanguageManager language_manager;
    std::unique_ptr<LevelManagerContract> level_manager;
    std::unique_ptr<screens::UIRenderer> ui_renderer;
    // Whether a new question's face moves to its expression (a setting).
    bool face_onset = true;
    // The current question's face, drawn anew whenever it moves.
    QuestionFace question_face;
    logs::SessionLogger session_logger;
    // One row per answer, tied to the session row by its start time.
    logs::AnswerLogger answer_logger;
    // Who plays: the residents of this place and the one chosen now.
    residents::Residents residents;
    // The desktop menu's pages for choosing, adding, renaming and removing a person.
    ResidentsScreen residents_screen;
    // "소리로 듣기": what the screen shows, read aloud while the switch is on.
    ReadAloud read_aloud;
    std::vector<WebContentBlock> _web_content_blocks;
    OverlayCapture _velt_overlay_capture;

    // The check-up: one round of the game's own check-up questions for a
    // named resident, with no answer's message and no score shown. The
    // game's questions are set aside meanwhile (so nothing of the check-up
    // reaches them) and come back when it ends. Nothing when the game has none.
    std::function<std::unique_ptr<LevelManagerContract>()> make_checkup;
    // The resident as the centre knows them; unset (or nothing) without one.
    ResidentElsewhereSource resident_elsewhere;

    // The frame's update and draw as the loop calls them; the browser
    // overlay wraps them for this object.
    std::function<void()> frame_update;
    std::function<void()> frame_draw;

    // Where the game stands, read by the page's record and by tests; only
    // the game's own moves (input, timers, the page's actions) change it.
    GameState state() const { return state_; }
    int feedback_timer() const { return feedback_timer_; }
    const std::string& feedback_text() const { return feedback_text_; }
    const std::vector<std::string>& summary_lines() const { return summary_lines_; }
    long long license_scroll_offset() const { return license_scroll_offset_; }
    int total_score() const { return total_score_; }
    int total_trials() const { return total_trials_; }
    bool session_active() const { return session_active_; }
    bool study_phase() const { return study_phase_; }
    std::size_t study_index() const { return study_index_; }
    bool checkup_running() const { return checkup_running_; }
    bool checkup_finished() const { return checkup_finished_; }
    int keyboard_focus_index() const { return keyboard_focus_index_; }
    std::size_t menu_focus_index() const { return menu_focus_index_; }
    bool focus_ring_visible() const { return focus_ring_visible_; }
    const std::optional<int>& revealed_option_index() const { return revealed_option_index_; }
    // The layout of the current question (Layout) and the ways back.
    const std::vector<gfx::Rect>& option_rects() const { return option_rects_; }
    const gfx::Rect& board_rect() const { return board_rect_; }
    const gfx::Rect& prompt_rect() const { return prompt_rect_; }
    const gfx::Rect& back_rect() const { return back_rect_; }
    const gfx::Rect& level_back_rect() const { return level_back_rect_; }
    const gfx::Rect& read_again_rect() const { return read_again_rect_; }

    bool handle_events();
    void update();
    void draw();
    // Everything draw() does but presenting (benchmarks time this).
    void render();
    // One frame of the loop without the wait: events, update, draw.
    bool step();
    // One frame as both loops run it: events and update, then the draw only
    // when the picture would differ from the last one shown (or the window
    // asks to be shown again). A game waiting for the player neither draws
    // nor presents, and costs next to nothing.
    bool run_frame();
    // The desktop loop: run_frame, then the frame clock's wait.
    void run();
    // True when the last run_frame showed nothing new and nothing counted in
    // frames is running (the answer's message): a loop that the display
    // drives may then sleep until input or a page action wakes it.
    bool at_rest() const { return !drew_last_frame_ && !stay_awake_ && feedback_timer_ == 0 && !_face_moving(); }
    // The next frames must run although the picture stays as it is (a
    // wrapper polling for something); asked again in every frame that needs it.
    void _stay_awake() { stay_awake_ = true; }
    // The next run_frame draws even if the picture is unchanged.
    void _redraw_next_frame() { shown_view_.reset(); }
    // What the frame shows now: equal views, equal pictures. Building it
    // finds out whether the question's face can be shown.
    FrameView _frame_view();
    // The screen as reading aloud tells screens apart (a part of the view).
    ScreenKey _screen_key() const;
    void start_level(int level_index);
    bool level_study_active() const { return study_index_ < study_screens_.size(); }

    void _ensure_session_started();
    void _finish_session(std::string_view status);
    void _layout(int option_count);
    void _prepare_trial();
    // How much of its expression the question's face shows now, 0 to 1.
    double _face_shown() const { return face_onset_share(face_onset_frame_); }
    // True while the question's face is still on its way to its expression.
    bool _face_moving() const;
    void _set_feedback(std::string_view message_key, gfx::Color color);
    void _handle_choice(int option_index);
    void _advance_after_feedback();
    // The answer's message has run its time.
    void _feedback_ran_out();
    // The level's questions are used up: its summary, then the next screen.
    void _end_level();
    void _start_new_game();
    // A new session at the level where the chosen person's unfinished game
    // stopped; false when there is none to go on with.
    bool _continue_game();
    void _go_next_level();
    // The check-up is there for a named resident between games.
    bool _checkup_offered() const;
    // A new session of the check-up; false when it is not offered now.
    bool _start_checkup();
    // The game's own questions back (the check-up's session has closed).
    void _end_checkup();
    // When the chosen resident's last check-up began; nothing before the
    // first. Read from the answer log; in the browser the page reads its
    // store and tells (_note_last_checkup), and until then it is not known.
    bool _last_checkup_known() const;
    std::optional<std::string> _last_checkup() const;
    void _note_last_checkup(std::optional<std::string> started_at);
    // The menu's line about it: when it was, and a word once it is due;
    // empty while it is not known.
    std::string _last_checkup_line() const;
    void _advance_study();
    // Acts on a press at the point; true when it changed the screen.
    bool _pointer_pressed(gfx::Point pointer_pos);
    // A press on the open question: an answer, or "다시 듣기".
    bool _answer_pressed(gfx::Point pointer_pos);
    // A pointer press or a page action changed the screen just now: pointer
    // presses wait a moment (DOUBLE_PRESS_MS) before they count again.
    void _note_screen_change();
    // Called once the frame is drawn and shown.
    void _note_frame_shown();
    bool _is_second_press() const;
    void _key_pressed(int key);
    void _wheel_turned(int wheel_y);
    // Every way back to the menu: the session closed as stopped, the answer's
    // message ended, the level's summary gone.
    void _leave_to_menu();
    void _open_guide();
    // The guide opens at its top next time (the page's menu and start do
    // this; the desktop's guide opens where it was left).
    void _scroll_guide_to_top() { license_scroll_offset_ = 0; }
    // The page tells whether its last input was the keyboard's (the ring
    // shows) or a pointer's, when it gives the canvas the focus back.
    void _show_focus_ring(bool visible) { focus_ring_visible_ = visible; }
    // True where the game draws its own "처음 화면으로" (the desktop).
    bool _has_back_buttons() const { return !web; }
    void _layout_back_buttons();
    // The menu's keys: the focus moved among its buttons, or the focused one pressed.
    void _menu_key(int key);
    void _menu_activate(screens::ResidentAction action);
    // The focus moved by Tab (next in order) or an arrow on the play screen
    // and the level-complete screen; the new place is read aloud.
    void _play_focus_key(int key);
    void _level_complete_focus_key(int key);
    void _log_answer(const ChoiceTrial& trial, int option_index, bool right);
    // Rows that wait for their log are tried again now and then, and the
    // menu's line for the staff says how many still wait.
    void _look_after_waiting_rows();
    void _note_input_kind(const gfx::Event& event);
    // The menu's own press: its buttons, else a new game.
    void _menu_pressed(gfx::Point pointer_pos);
    // The system's text input on exactly while a name is typed.
    void _sync_text_input();

    // Reading aloud. Once a frame, after the update: a new screen stops what
    // is being said and has its own text read (a question, the answer's
    // message, a summary), and a screen with nothing to read stays silent.
    void _read_aloud_screen();
    // What the current screen reads aloud when it appears; nothing for none.
    std::optional<std::string> _screen_speech() const;
    // The answer's message as it sounds, with the right answer after a wrong one.
    std::optional<std::string> _feedback_speech() const;
    // True while a question takes answers (no study screen, no study phase).
    bool _question_open() const;
    void _read_question_again();
    // The menu as it sounds: the start button, what it does.
    std::string _menu_speech() const;
    void _toggle_read_aloud();

    // The texts that the browser build hands to the page, which the frame
    // drawer gathers as it draws.
    void _reset_web_content_blocks() { _web_content_blocks.clear(); }
    std::vector<WebContentBlock> _build_web_content_blocks() const { return _web_content_blocks; }

    gfx::Display& window() { return *window_; }
    ImageCache& pictures() { return *pictures_; }
    // The open session's resident's staircases (tests).
    const std::optional<training::StrengthStaircases>& strength_staircases() const { return staircases_; }

private:
    // Totals and what the last game left shown, cleared for every new game
    // (from the start button, a game continued, or the check-up).
    void _reset_game_fields();
    MenuView _menu_view() const;
    PlayView _play_view();
    GameState state_ = GameState::menu;
    int feedback_timer_ = 0;
    std::string feedback_text_;
    gfx::Color feedback_color_ = gamedata::COLORS.SUCCESS;
    std::vector<gfx::Rect> option_rects_;
    // The answer with the focus ring. On the desktop one past the last answer
    // is "처음 화면으로", which the focus reaches last; on the level-complete
    // screen 0 is going on and 1 that button.
    int keyboard_focus_index_ = 0;
    // "처음 화면으로" on the desktop, for a mouse or a finger where the
    // keyboard has Escape: in the play screen's top bar, and on the
    // level-complete screen. The page has its own.
    gfx::Rect back_rect_;
    gfx::Rect level_back_rect_;
    // The desktop menu's focused button, in screens::menu_buttons' order:
    // the start button first.
    std::size_t menu_focus_index_ = 0;
    // The ring around the focused answer shows only while the player uses the
    // keyboard (the :focus-visible convention): a game key shows it, a pointer
    // or touch press hides it.
    bool focus_ring_visible_ = false;
    // After a wrong answer, the right option's button, marked during the feedback.
    std::optional<int> revealed_option_index_;
    // How many frames of the face's movement have been shown (FACE_ONSET_FRAMES: still).
    int face_onset_frame_ = FACE_ONSET_FRAMES;
    std::vector<std::string> summary_lines_;
    long long license_scroll_offset_ = 0;
    int total_score_ = 0;
    int total_trials_ = 0;
    // The current question shows its study text and takes no answer yet.
    bool study_phase_ = false;
    std::vector<StudyScreen> study_screens_;
    std::size_t study_index_ = 0;
    bool session_active_ = false;
    gfx::Rect board_rect_;
    gfx::Rect prompt_rect_;
    // The big "다시 듣기" button on the board beside the face, shown while
    // reading aloud is on: it reads the question again.
    gfx::Rect read_again_rect_;
    bool checkup_running_ = false;
    // The end screen thanks the resident instead of giving a score.
    bool checkup_finished_ = false;
    // The question's face is not on the screen (a picture file the browser
    // has not got yet, or that failed): its answers wait and take no press, so
    // nothing is answered, or logged, for a face the player never saw. A
    // question whose face cannot be drawn, or on the desktop loaded, is not
    // asked at all.
    bool question_unseen_ = false;
    // The lines for the staff under the menu's subtitle (rows that wait).
    std::string staff_note_;
    FrameDrawer drawer_;
    platform::CanvasMetricsSource canvas_metrics_;
    std::optional<FrameView> shown_view_;
    bool drew_last_frame_ = false;
    bool stay_awake_ = false;
    logs::WallClock wall_clock_;
    std::chrono::system_clock::time_point question_shown_at_;
    os::FrameClock::Now steady_clock_;
    std::optional<double> screen_changed_at_;
    bool screen_change_unshown_ = false;
    int log_retry_countdown_ = LOG_RETRY_FRAMES;
    // Frames the answer's message has been up.
    int feedback_frames_ = 0;
    // The level's questions not asked for want of their face (engine/face_source.h).
    int skipped_questions_ = 0;
    bool text_input_on_ = false;
    std::unique_ptr<LevelManagerContract> set_aside_levels_;
    // The last check-up's start as read for a resident (by id), renewed
    // when the list or the chosen person changes.
    mutable std::optional<std::pair<std::string, unsigned>> last_checkup_for_;
    mutable std::optional<std::string> last_checkup_;
    // The open session's resident's id; empty for a guest.
    std::string session_player_;
    // Their staircases, rebuilt from their answer rows as the session began;
    // nothing for a guest or with the strength kept full ("표정 세기 맞추기" off).
    std::optional<training::StrengthStaircases> staircases_;
    // The screen whose text was last read aloud (or silenced).
    std::optional<ScreenKey> spoken_screen_;
    // The switch was kept on from before this run (the desktop's preference).
    bool read_on_at_start_ = false;
};


}  // namespace engine
