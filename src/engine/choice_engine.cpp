#include "engine/choice_engine.h"

#include <algorithm>
#include <iostream>
#include <type_traits>
#include <utility>

#include "content/fixed_texts.h"
#include "engine/spoken_texts.h"
#include "gfx/keys.h"
#include "ui/focus.h"

namespace engine {

namespace {

using content::GAME_STATES;

// Platform set-up and SDL come before the window; SDL may already be up
// from the display query, and stays up.
std::unique_ptr<gfx::Window> open_window(const content::ScreenSettings& settings, bool web,
                                         const std::string& caption) {
    content::setup_platform_environment();
    gfx::init();
    auto window = std::make_unique<gfx::Window>(gfx::Size{settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT}, !web,
                                                caption);
    window->set_title(caption);
    return window;
}

bool is_arrow(int key) {
    return key == gfx::keys::LEFT || key == gfx::keys::RIGHT || key == gfx::keys::UP || key == gfx::keys::DOWN;
}

// The logs' folder a test or tool asked for, else beside the program with
// the user's data folder to fall back on.
support::LogPlace log_place(const EngineOptions& options) {
    return options.log_dir ? *options.log_dir : support::default_log_place();
}

// The desktop keeps the read-aloud switch beside the logs; in the browser the
// page keeps it.
std::optional<support::Preferences> read_aloud_preferences(const EngineOptions& options) {
    if (options.web) return std::nullopt;
    return support::Preferences(log_place(options));
}

}  // namespace

ChoiceGame::ChoiceGame(GameTraits game_traits, std::unique_ptr<LevelManagerContract> levels, EngineOptions options)
    : traits(std::move(game_traits)),
      web(options.web),
      settings(options.settings.value_or(content::SETTINGS())),
      window_(open_window(settings, web, traits.CAPTION)),
      screen(window_->screen()),
      clock(options.frame_clock.value_or(support::FrameClock())),
      level_manager(std::move(levels)),
      ui_renderer(std::make_unique<content::UIRenderer>(screen, language_manager, settings)),
      session_logger(traits.SESSION_NAME, log_place(options), options.wall_clock),
      answer_logger(traits.SESSION_NAME, log_place(options)),
      residents(traits.SESSION_NAME, log_place(options)),
      residents_screen(residents, settings, language_manager, [this] { return support::local_time_text(wall_clock_()); }),
      read_aloud(std::move(options.open_voice), read_aloud_preferences(options)),
      frame_update([this] { update(); }),
      frame_draw([this] { draw(); }),
      canvas_metrics_(std::move(options.canvas_metrics)),
      wall_clock_(std::move(options.wall_clock)),
      steady_clock_(std::move(options.steady_clock)) {
    // Sessions that an earlier copy could not close (killed, a power cut)
    // and rows it could not append get into the logs before anyone plays.
    session_logger.take_over_left_rows();
    answer_logger.take_over_left_rows();
    _look_after_waiting_rows();
    if (options.player) {
        const support::NameProblem problem =
            residents.add_and_choose(*options.player, support::local_time_text(wall_clock_()));
        // Said without the name: names never reach stderr.
        if (problem != support::NameProblem::none) {
            std::cerr << "ondari: the name given with --player cannot be used ("
                      << content::problem_text(language_manager, problem) << "); playing as a guest" << std::endl;
        }
    }
}

ChoiceGame::~ChoiceGame() = default;

bool ChoiceGame::handle_events() {
    for (const gfx::Event& event : window_->get_events()) {
        _note_input_kind(event);
        switch (event.type) {
            case gfx::EventType::Quit:
                _finish_session("stopped");
                return false;
            case gfx::EventType::KeyDown:
                _key_pressed(event.key);
                break;
            case gfx::EventType::MouseButtonDown:
                if (event.button != 1) break;
                [[fallthrough]];
            case gfx::EventType::FingerDown:
                if (auto pos = content::get_touch_pos(event, {screen.width(), screen.height()}, web, canvas_metrics_)) {
                    if (!_is_second_press() && _pointer_pressed(*pos)) _note_screen_change();
                }
                break;
            case gfx::EventType::MouseWheel:
                if (state == GAME_STATES.LICENSE) {
                    license_scroll_offset = std::max(0LL, license_scroll_offset - event.wheel_y);
                }
                break;
            case gfx::EventType::TextInput:
                residents_screen.text_typed(event.text);
                break;
            case gfx::EventType::TextEditing:
                residents_screen.text_composing(event.text);
                break;
            case gfx::EventType::Other:
                break;
        }
        _sync_text_input();
    }
    return true;
}

void ChoiceGame::_sync_text_input() {
    const bool wanted = residents_screen.wants_text();
    if (wanted == text_input_on_) return;
    text_input_on_ = wanted;
    if (wanted) window_->start_text_input(residents_screen.scene().field);
    else window_->stop_text_input();
}

void ChoiceGame::_note_input_kind(const gfx::Event& event) {
    if (event.type == gfx::EventType::KeyDown) {
        if (is_arrow(event.key) || event.key == gfx::keys::SPACE || event.key == gfx::keys::RETURN) {
            focus_ring_visible = true;
        }
    } else if ((event.type == gfx::EventType::MouseButtonDown && event.button == 1) ||
               event.type == gfx::EventType::FingerDown) {
        focus_ring_visible = false;
    }
}

void ChoiceGame::_key_pressed(int key) {
    const bool go_on = key == gfx::keys::SPACE || key == gfx::keys::RETURN;
    if (state == GAME_STATES.MENU) {
        if (residents_screen.is_open()) {
            residents_screen.key(key);
            return;
        }
        if (go_on) _start_new_game();
        if (key == gfx::keys::I) state = GAME_STATES.LICENSE;
        if (key == gfx::keys::C) _continue_game();
        // The page has a chooser of its own.
        if (key == gfx::keys::P && !web) residents_screen.open();
        // In the browser the page's own switch does this.
        if (key == gfx::keys::S && !web) _toggle_read_aloud();
    } else if (state == GAME_STATES.PLAYING) {
        if (key == gfx::keys::ESCAPE) {
            _leave_to_menu();
        } else if (level_study_active()) {
            if (go_on) _advance_study();
        } else if (study_phase) {
            if (go_on) study_phase = false;
        } else if (go_on) {
            _handle_choice(keyboard_focus_index);
        } else if (is_arrow(key)) {
            keyboard_focus_index = ui::move_rect_focus(option_rects, keyboard_focus_index, key);
            if (const ChoiceTrial* trial = level_manager->get_current_trial()) {
                read_aloud.say(spoken_option(*trial, keyboard_focus_index, language_manager));
            }
        } else if (key == gfx::keys::R) {
            _read_question_again();
        }
    } else if (state == GAME_STATES.FEEDBACK) {
        if (key == gfx::keys::ESCAPE) _leave_to_menu();
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        if (go_on) _go_next_level();
    } else if (state == GAME_STATES.GAME_COMPLETE) {
        if (go_on) state = GAME_STATES.MENU;
    } else if (state == GAME_STATES.LICENSE) {
        if (key == gfx::keys::ESCAPE) state = GAME_STATES.MENU;
    }
}

bool ChoiceGame::_pointer_pressed(gfx::Point pointer_pos) {
    if (state == GAME_STATES.MENU) {
        if (residents_screen.is_open()) return residents_screen.press(pointer_pos);
        _menu_pressed(pointer_pos);
    } else if (state == GAME_STATES.PLAYING) {
        if (level_study_active()) {
            _advance_study();
        } else if (study_phase) {
            study_phase = false;
        } else {
            if (read_aloud.on() && read_again_rect.contains(pointer_pos)) {
                _read_question_again();
                return false;
            }
            for (std::size_t i = 0; i < option_rects.size(); ++i) {
                if (option_rects[i].contains(pointer_pos)) {
                    _handle_choice(static_cast<int>(i));
                    return true;
                }
            }
            return false;
        }
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == GAME_STATES.GAME_COMPLETE || state == GAME_STATES.LICENSE) {
        state = GAME_STATES.MENU;
    } else {
        return false;
    }
    return true;
}

void ChoiceGame::_menu_pressed(gfx::Point pointer_pos) {
    if (!web) {
        for (const content::ResidentButton& button :
             content::menu_buttons(settings, language_manager, residents.continue_level())) {
            if (!button.rect.contains(pointer_pos)) continue;
            if (button.action == content::ResidentAction::choose_player) residents_screen.open();
            if (button.action == content::ResidentAction::continue_game) _continue_game();
            return;
        }
    }
    _start_new_game();
}

void ChoiceGame::_note_screen_change() {
    screen_changed_at_ = steady_clock_();
    screen_change_unshown_ = true;
}

void ChoiceGame::_note_frame_shown() {
    // The pause counts from when the new screen is up: a slow frame (a
    // picture loaded for the first time) must not let the second half of a
    // double click through.
    if (std::exchange(screen_change_unshown_, false)) screen_changed_at_ = steady_clock_();
}

bool ChoiceGame::_is_second_press() const {
    if (!screen_changed_at_) return false;
    const double since = steady_clock_() - *screen_changed_at_;
    return since >= 0.0 && since < DOUBLE_PRESS_MS;
}

void ChoiceGame::update() {
    if (feedback_timer > 0) {
        feedback_timer -= 1;
        if (feedback_timer == 0 && state == GAME_STATES.FEEDBACK) _advance_after_feedback();
    }
    _look_after_waiting_rows();
    _read_aloud_screen();
}

void ChoiceGame::_look_after_waiting_rows() {
    const auto waiting = [this] { return session_logger.waiting_rows() + answer_logger.waiting_rows(); };
    if (waiting() == 0) {
        log_retry_countdown_ = LOG_RETRY_FRAMES;
    } else if (--log_retry_countdown_ <= 0 && state != GAME_STATES.PLAYING && state != GAME_STATES.FEEDBACK) {
        // Never during a question: a slow folder must not hold up an answer.
        log_retry_countdown_ = LOG_RETRY_FRAMES;
        session_logger.retry();
        answer_logger.retry();
    }
    ui_renderer->staff_note = content::waiting_rows_note(waiting());
}

bool ChoiceGame::_question_open() const {
    return state == GAME_STATES.PLAYING && !level_study_active() && !study_phase &&
           level_manager->get_current_trial() != nullptr;
}

void ChoiceGame::_read_aloud_screen() {
    read_aloud.poll();
    // A screen is its state and where the game stands: each question, each
    // answer's message and each summary is a screen of its own.
    const LevelInfo info = level_manager->get_level_info();
    std::string shown = state;
    for (const long long part : {static_cast<long long>(info.level), static_cast<long long>(info.question),
                                 static_cast<long long>(total_trials), static_cast<long long>(study_index),
                                 static_cast<long long>(study_phase)}) {
        shown += '\x1f';
        shown += std::to_string(part);
    }
    if (shown == spoken_screen_) return;
    // The screen the game opens on (the menu) reads nothing and has nothing
    // to silence: a switch turned on in the first frame keeps its word.
    const bool first = spoken_screen_.empty();
    spoken_screen_ = std::move(shown);
    if (first || !read_aloud.on()) return;
    if (const std::optional<std::string> text = _screen_speech()) {
        read_aloud.say(*text);
    } else {
        read_aloud.stop();
    }
}

std::optional<std::string> ChoiceGame::_screen_speech() const {
    if (_question_open()) return spoken_question(*level_manager->get_current_trial(), language_manager);
    if (state == GAME_STATES.FEEDBACK && !feedback_text.empty()) return feedback_text;
    if (state == GAME_STATES.LEVEL_COMPLETE) {
        const LevelInfo info = level_manager->get_level_info();
        return spoken_level_end(info.score, info.total_questions, language_manager);
    }
    if (state == GAME_STATES.GAME_COMPLETE) return spoken_game_end(total_score, total_trials, language_manager);
    return std::nullopt;
}

void ChoiceGame::_read_question_again() {
    if (_question_open()) read_aloud.say(spoken_question(*level_manager->get_current_trial(), language_manager));
}

void ChoiceGame::_toggle_read_aloud() {
    read_aloud.toggle();
    if (read_aloud.on()) read_aloud.say(language_manager.get_text("read_aloud_started"));
}

bool ChoiceGame::step() {
    const bool running = handle_events();
    frame_update();
    frame_draw();
    _note_frame_shown();
    return running;
}

bool ChoiceGame::run_frame() {
    stay_awake_ = false;
    const bool running = handle_events();
    frame_update();
    std::string signature = _frame_signature();
    drew_last_frame_ = window_->take_needs_present() || signature != shown_signature_;
    if (drew_last_frame_) {
        frame_draw();
        shown_signature_ = std::move(signature);
    }
    _note_frame_shown();
    return running;
}

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = run_frame();
        clock.tick(content::FPS);
    }
    // SDL is shut down by the entry's clean-up, once the game's fonts and
    // window are gone.
}

std::string ChoiceGame::_frame_signature() const {
    std::string s = state;
    auto add = [&s](const auto& value) {
        s += '\x1f';
        if constexpr (std::is_convertible_v<decltype(value), std::string_view>) {
            s += value;
        } else {
            s += std::to_string(value);
        }
    };
    add(feedback_timer > 0 ? 1 : 0);
    add(static_cast<int>(read_aloud.state()));
    add(feedback_text);
    add((feedback_color.r << 16) | (feedback_color.g << 8) | feedback_color.b);
    add(keyboard_focus_index);
    add(focus_ring_visible ? 1 : 0);
    add(revealed_option_index.value_or(-1));
    add(license_scroll_offset);
    add(residents_screen.signature());
    add(total_score);
    add(total_trials);
    add(study_phase ? 1 : 0);
    add(study_index);
    add(study_screens.size());
    add(option_rects.size());
    for (const std::string& line : summary_lines) add(line);
    const LevelInfo info = level_manager->get_level_info();
    add(info.level);
    add(info.question);
    add(info.total_questions);
    add(info.score);
    add(ui_renderer->staff_note);
    if (const ChoiceTrial* trial = level_manager->get_current_trial()) {
        add(trial->image);
        add(trial->prompt);
        add(trial->study_text);
        for (const std::string& option : trial->options) add(option);
        for (const std::string& picture : trial->option_images) add(picture);
    }
    return s;
}

void ChoiceGame::_start_new_game() {
    total_score = 0;
    total_trials = 0;
    start_level(0);
}

bool ChoiceGame::_continue_game() {
    const std::optional<int> level = residents.continue_level();
    if (!level) return false;
    total_score = 0;
    total_trials = 0;
    start_level(std::clamp(*level, 1, content::TOTAL_LEVELS) - 1);
    return true;
}

void ChoiceGame::start_level(int level_index) {
    if (!session_active) {
        _ensure_session_started();
        // The session's player is fixed now; their row in the players file
        // is written at once, so a session cut short keeps it.
        session_player_ = residents.current() ? residents.current()->name : std::string();
        residents.note_session_started(support::local_time_text(*session_logger.started_at), level_index + 1);
    }
    level_manager->start_level(level_index);
    study_screens = level_manager->study_screens();
    study_index = 0;
    _prepare_trial();
}

void ChoiceGame::_prepare_trial() {
    const ChoiceTrial* trial = level_manager->get_current_trial();
    _layout(trial ? static_cast<int>(trial->options.size()) : 0);
    keyboard_focus_index = 0;
    revealed_option_index.reset();
    question_shown_at_ = wall_clock_();
    pending_advance = false;
    study_phase = trial && !trial->study_text.empty();
    state = GAME_STATES.PLAYING;
}

void ChoiceGame::_advance_study() { study_index += 1; }

void ChoiceGame::_go_next_level() {
    level_manager->next_level();
    start_level(level_manager->level_index());
}

void ChoiceGame::_leave_to_menu() {
    _finish_session("stopped");
    // The answer's message ends here; left running, it would show over the
    // first question of a game started within the second.
    feedback_timer = 0;
    feedback_text.clear();
    state = GAME_STATES.MENU;
}

void ChoiceGame::_handle_choice(int option_index) {
    if (state != GAME_STATES.PLAYING || level_study_active() || study_phase || question_unseen) return;
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) return;
    const bool right = level_manager->check_answer(option_index);
    const ChoiceTrial& trial = *level_manager->get_current_trial();
    if (!right) revealed_option_index = trial.correct_index;
    _log_answer(trial, option_index, right);
    total_trials += 1;
    if (right) {
        total_score += 1;
        session_logger.increment("correct_actions");
        _set_feedback("correct", content::COLORS.SUCCESS);
    } else {
        session_logger.increment("wrong_actions");
        _set_feedback("wrong", content::COLORS.ERROR);
    }
    session_logger.set_metric("score", total_score);
    session_logger.save_progress();
    pending_advance = true;
    state = GAME_STATES.FEEDBACK;
}

void ChoiceGame::_log_answer(const ChoiceTrial& trial, int option_index, bool right) {
    if (!session_active || !session_logger.started_at) return;
    const auto key_of = [&trial](int i) -> std::string {
        const auto at = static_cast<std::size_t>(i);
        if (at < trial.option_keys.size()) return trial.option_keys[at];
        return at < trial.options.size() ? trial.options[at] : std::string();
    };
    const auto now = wall_clock_();
    const LevelInfo info = level_manager->get_level_info();
    support::AnswerRecord record;
    record.started_at = support::local_time_text(*session_logger.started_at);
    record.answered_at = support::local_time_text(now);
    record.level = info.level;
    record.question = info.question;
    record.person = trial.subject;
    record.mood = key_of(trial.correct_index);
    for (std::size_t i = 0; i < trial.options.size(); ++i) record.options.push_back(key_of(static_cast<int>(i)));
    record.chosen = key_of(option_index);
    record.correct = right;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now - question_shown_at_).count();
    record.tenths = (millis + 50) / 100;
    record.player = session_player_;
    answer_logger.append(record);
}

void ChoiceGame::_set_feedback(std::string_view message_key, gfx::Color color) {
    feedback_text = language_manager.get_text(message_key);
    feedback_color = color;
    feedback_timer = web ? std::min(content::FEEDBACK_DURATION, content::FPS) : content::FEEDBACK_DURATION;
}

void ChoiceGame::_advance_after_feedback() {
    if (!pending_advance) {
        state = GAME_STATES.PLAYING;
        return;
    }
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {std::string(content::LEVEL_SCORE_LABEL) + " " + std::to_string(info.score) + " / " + std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = GAME_STATES.GAME_COMPLETE;
        _finish_session("completed");
    } else {
        state = GAME_STATES.LEVEL_COMPLETE;
        residents.note_level_cleared(info.level);
    }
}

void ChoiceGame::_ensure_session_started() {
    if (session_active) return;
    session_logger.start(language_manager.get_current_language());
    session_active = true;
}

void ChoiceGame::_finish_session(std::string_view status) {
    if (!session_active) return;
    session_logger.finish(status);
    session_active = false;
    if (status == "completed") residents.note_game_completed();
}

void ChoiceGame::_layout(int option_count) {
    const int width = settings.SCREEN_WIDTH;
    const int board_width = std::min(1120, width - 80);
    const int board_x = (width - board_width) / 2;
    board_rect = {board_x, 130, board_width, 280};
    prompt_rect = board_rect.inflate(-56, -56);
    // On the board's right, clear of the face in its middle at every screen size.
    const int again_width = 280;
    const int again_height = 104;
    read_again_rect = {board_rect.right() - 28 - again_width, board_rect.y + (board_rect.height - again_height) / 2,
                       again_width, again_height};

    const int columns = std::max(1, traits.OPTION_COLUMNS);
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    const int gap = 24;
    const int button_width = (board_width - gap * (columns - 1)) / columns;
    const int available = settings.SCREEN_HEIGHT - 410 - 64;
    const int button_height = std::max(88, std::min(126, (available - gap * (rows - 1)) / rows));
    const int top = 410 + 26;

    option_rects.clear();
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        option_rects.push_back({board_x + column * (button_width + gap), top + row * (button_height + gap),
                                button_width, button_height});
    }
}

}  // namespace engine
