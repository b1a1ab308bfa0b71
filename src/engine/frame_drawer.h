#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/frame_view.h"
#include "engine/image_cache.h"
#include "engine/question_face.h"
#include "engine/web_content_block.h"
#include "gamedata/constants.h"
#include "gamedata/language.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "screens/ui_renderer.h"

// The drawing of a frame from its view: the menu, the play screen with its
// study screens, and the summaries, on the game's screen. It sees nothing of
// the game but the view, so whatever changes a frame is in the view.
namespace engine {

// The study screen's line step and type size for the room the lines have.
struct StudyLineFit {
    int step;
    int size;
    friend bool operator==(const StudyLineFit&, const StudyLineFit&) = default;
};
StudyLineFit fit_study_lines(int room, int line_count, const gamedata::ScreenSettings& settings);

class FrameDrawer {
public:
    // In the browser the texts go to the page as content blocks instead of
    // being drawn; `blocks` gets them.
    FrameDrawer(gfx::Surface& screen, screens::UIRenderer& ui, const gamedata::ScreenSettings& settings,
                const gamedata::LanguageManager& lang, bool web, QuestionFace& face, ImageCache& pictures,
                std::vector<WebContentBlock>& blocks);

    void draw(const FrameView& view);

private:
    void _draw_menu(const MenuView& menu);
    void _draw_gameplay(const PlayView& play);
    void _draw_answers(const PlayView& play, const ChoiceTrial& trial);
    void _draw_study_phase(const PlayView& play, const ChoiceTrial& trial);
    void _draw_study_screen(const PlayView& play, const StudyScreen& page);
    void _draw_read_again_button(const gfx::Rect& rect);
    void _draw_back_button(const gfx::Rect& rect, bool focused);
    void _draw_center_text(const gfx::Rect& rect, const std::string& text, const gfx::Font& font, int font_size,
                           int weight = 800);
    void _add_web_content_block(const gfx::Rect& rect, const std::string& text, std::vector<StyleEntry> style);
    const gfx::Font& _font_of_size(int size);

    gfx::Surface& screen_;
    screens::UIRenderer& ui_;
    const gamedata::ScreenSettings& settings_;
    const gamedata::LanguageManager& lang_;
    const bool web_;
    QuestionFace& face_;
    ImageCache& pictures_;
    std::vector<WebContentBlock>& blocks_;
    std::map<int, gfx::Font> fonts_by_size_;
};

}  // namespace engine
