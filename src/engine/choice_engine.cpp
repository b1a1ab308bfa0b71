#include "engine/choice_engine.h"

#include <iostream>
#include <utility>

#include "gfx/offscreen_display.h"

// The engine object itself: its window and logs opened, and the frame loop
// that runs input, update and draw.
namespace engine {

namespace {

std::unique_ptr<gfx::Display> open_display(const EngineOptions& options, const std::string& caption) {
    const gfx::Size size{options.settings.SCREEN_WIDTH, options.settings.SCREEN_HEIGHT};
    const double scale = options.web ? 1.0 : options.settings.SCALE;
    if (!options.open_display) return std::make_unique<gfx::OffscreenDisplay>(size, scale);
    return options.open_display(size, scale, caption);
}

// The logs' folder a test or tool asked for, else beside the program with
// the user's data folder to fall back on.
logs::LogPlace log_place(const EngineOptions& options) {
    return options.log_dir ? *options.log_dir : logs::default_log_place();
}

// The desktop keeps the read-aloud switch beside the logs; in the browser the
// page keeps it.
std::optional<settings::Preferences> read_aloud_preferences(const EngineOptions& options) {
    if (options.web) return std::nullopt;
    return settings::Preferences(log_place(options));
}

}  // namespace

ChoiceGame::ChoiceGame(GameTraits game_traits, std::unique_ptr<LevelManagerContract> levels, EngineOptions options)
    : traits(std::move(game_traits)),
      web(options.web),
      settings(options.settings),
      window_(open_display(options, traits.CAPTION)),
      pictures_(options.pictures ? options.pictures : std::make_shared<ImageCache>(icons_folder())),
      screen(window_->screen()),
      clock(options.frame_clock.value_or(os::FrameClock())),
      level_manager(std::move(levels)),
      ui_renderer(std::make_unique<screens::UIRenderer>(screen, language_manager, settings)),
      session_logger(traits.SESSION_NAME, log_place(options), options.wall_clock),
      answer_logger(traits.SESSION_NAME, log_place(options)),
      residents(traits.SESSION_NAME, log_place(options)),
      residents_screen(residents, settings, language_manager, [this] { return logs::local_time_text(wall_clock_()); }),
      read_aloud(std::move(options.open_voice), read_aloud_preferences(options)),
      frame_update([this] { update(); }),
      frame_draw([this] { draw(); }),
      drawer_(screen, *ui_renderer, settings, language_manager, web, question_face, *pictures_, _web_content_blocks),
      canvas_metrics_(std::move(options.canvas_metrics)),
      wall_clock_(std::move(options.wall_clock)),
      steady_clock_(std::move(options.steady_clock)) {
    read_on_at_start_ = read_aloud.on();
    question_face.set_scale(screen.scale());
    // Sessions that an earlier copy could not close (killed, a power cut)
    // and rows it could not append get into the logs before anyone plays.
    // The answers first: a session's row is made to agree with them.
    answer_logger.take_over_left_rows();
    session_logger.take_over_left_rows();
    _look_after_waiting_rows();
    face_onset = options.face_onset;
    if (options.player) {
        const residents::NameProblem problem =
            residents.add_and_choose(*options.player, logs::local_time_text(wall_clock_()));
        // Said without the name: names never reach stderr.
        if (problem != residents::NameProblem::none) {
            std::cerr << "ondari: the name given with --player cannot be used ("
                      << screens::problem_text(language_manager, problem) << "); playing as a guest" << std::endl;
        }
    }
}

ChoiceGame::~ChoiceGame() = default;

bool ChoiceGame::_face_moving() const {
    return face_onset_frame_ < FACE_ONSET_FRAMES && shows_question(state_);
}

void ChoiceGame::update() {
    // The face moves on while the question and its answer's message show.
    if (_face_moving()) face_onset_frame_ += 1;
    if (feedback_timer_ > 0) {
        feedback_frames_ += 1;
        // Read aloud, the answer's message stays until the voice has said
        // all of it (a listener who cannot read the screen hears which answer
        // was right), but never longer than the limit: a voice may never
        // tell that it has ended.
        const bool held = feedback_timer_ == 1 && state_ == GameState::feedback && read_aloud.speaking() &&
                          feedback_frames_ < FEEDBACK_SPOKEN_LIMIT_FRAMES;
        if (!held) feedback_timer_ -= 1;
        if (feedback_timer_ == 0) _feedback_ran_out();
    }
    _look_after_waiting_rows();
    _read_aloud_screen();
}

void ChoiceGame::_feedback_ran_out() {
    switch (state_) {
        case GameState::feedback:
            _advance_after_feedback();
            break;
        // Left for the menu meanwhile: the message has already ended.
        case GameState::menu:
        case GameState::playing:
        case GameState::level_complete:
        case GameState::game_complete:
        case GameState::license:
            break;
    }
}

// Draws on every call, unlike run_frame(). Both go through the replaceable update and draw
// functions, and both still finish the frame after a quit event.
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
    FrameView view = _frame_view();
    // A question waiting for its picture file looks again next frame.
    if (view.play.face_unseen) stay_awake_ = true;
    drew_last_frame_ = window_->take_needs_present() || view != shown_view_;
    if (drew_last_frame_) {
        frame_draw();
        shown_view_ = std::move(view);
    }
    _note_frame_shown();
    return running;
}

void ChoiceGame::draw() {
    render();
    window_->flip();
}

void ChoiceGame::render() { drawer_.draw(_frame_view()); }

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = run_frame();
        clock.tick(gamedata::FPS);
    }
    // SDL is shut down by the entry's clean-up, once the game's fonts and
    // window are gone.
}

}  // namespace engine
