// Writes a PNG of each screen the UI renderer draws, at the largest and the
// smallest window size, so that layout changes can be looked at side by side.
//
//   SDL_VIDEODRIVER=dummy ./render_screens [output directory, default docs/screens]

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "gamedata/constants.h"
#include "gamedata/language.h"
#include "gfx/surface.h"
#include "gfx/video.h"
#include "screens/ui_renderer.h"

namespace {

struct Shot {
    std::string name;
    std::function<void(screens::UIRenderer&)> draw;
};

// The play screen's frame as a question shows it.
void top_bar(screens::UIRenderer& ui) {
    ui.render_top_bar({"단계 3", "문항 2 / 5"}, std::string("어떤 마음인지 골라 주세요."), screens::Lines{"점수 1"});
}

const std::vector<Shot>& shots() {
    static const std::vector<Shot> list{
        {"menu", [](screens::UIRenderer& ui) { ui.render_menu(); }},
        {"top_bar_correct",
         [](screens::UIRenderer& ui) {
             top_bar(ui);
             ui.render_feedback("맞았습니다.", gamedata::COLORS.SUCCESS);
         }},
        {"top_bar_wrong",
         [](screens::UIRenderer& ui) {
             top_bar(ui);
             ui.render_feedback("눈썹과 입 모양을 다시 보세요.", gamedata::COLORS.ERROR);
         }},
        // Over the play frame, as the game shows it, so the wash can be seen.
        {"level_complete",
         [](screens::UIRenderer& ui) {
             top_bar(ui);
             ui.render_level_complete({"이번 단계 점수 4 / 5"}, false);
         }},
        {"game_complete",
         [](screens::UIRenderer& ui) {
             top_bar(ui);
             ui.render_game_complete({"전체 점수 87 / 100"});
         }},
        {"guide", [](screens::UIRenderer& ui) { ui.render_license(0); }},
    };
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out_dir = argc > 1 ? argv[1] : "docs/screens";
    try {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        gfx::init();
        std::filesystem::create_directories(out_dir);

        const gamedata::LanguageManager lang;
        int failures = 0;
        for (const gfx::Size size : {gfx::Size{1440, 900}, gfx::Size{1100, 740}}) {
            const gamedata::ScreenSettings settings = gamedata::screen_settings_for(size.width, size.height);
            for (const Shot& shot : shots()) {
                gfx::Surface screen = gfx::Surface::opaque(size.width, size.height);
                screen.fill(gamedata::COLORS.BACKGROUND);
                screens::UIRenderer ui(screen, lang, settings);
                shot.draw(ui);
                const std::filesystem::path file =
                    out_dir / (shot.name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
                if (gfx::save_png(screen, file.string())) {
                    std::cout << file.string() << "\n";
                } else {
                    std::cerr << "could not write " << file.string() << "\n";
                    ++failures;
                }
            }
        }
        gfx::quit();
        return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& e) {
        std::cerr << "render_screens: " << e.what() << "\n";
        return EXIT_FAILURE;
    }
}
