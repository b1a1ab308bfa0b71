#include <algorithm>

#include "engine/choice_engine.h"
#include "gamedata/fixed_texts.h"

// Where the play screen's board, prompt and answer buttons sit.
namespace engine {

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

    // Six answers (every mood's word) stand in two rows of three, which fit
    // the smaller screen too.
    const int columns = option_count > 4 ? std::max(3, traits.OPTION_COLUMNS) : std::max(1, traits.OPTION_COLUMNS);
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    const int gap = 24;
    const int button_width = (board_width - gap * (columns - 1)) / columns;
    const int available = settings.SCREEN_HEIGHT - 410 - 64;
    const int button_height = std::max(88, std::min(126, (available - gap * (rows - 1)) / rows));
    const int top = 410 + 26;

    _layout_back_buttons();
    option_rects.clear();
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        option_rects.push_back({board_x + column * (button_width + gap), top + row * (button_height + gap),
                                button_width, button_height});
    }
}

void ChoiceGame::_layout_back_buttons() {
    if (!_has_back_buttons()) return;
    const int width = settings.SCREEN_WIDTH;
    const int label = ui_renderer->font_small().size(gamedata::BACK_TO_MENU).first;
    const int button_width = std::max(240, label + 48);
    // Inside the top bar (16 to 112), at its right end: at least 64 x 64.
    back_rect = {width - 28 - button_width, 24, button_width, 80};
    level_back_rect = {(width - button_width) / 2, settings.SCREEN_HEIGHT / 2 + 165, button_width, 88};
}

}  // namespace engine
