// The game with reading aloud switched on, through this platform's own voice,
// for the speech-dispatcher test: no window to look at (SDL's dummy video),
// one question started with Space and read aloud.
//
//   read_aloud_speaker <log folder>
//
// Prints "voice: ready" or "voice: none" once the voice knows whether it
// speaks Korean, then (when it does) "said: <the question>" once the
// question has reached the speech service, and "ended: after <n> ms" once
// the service has told that it was all said. It then waits for its standard
// input to close before it ends, since ending silences the voice.
// A console program with its own main on Windows too (no SDL2main).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/spoken_texts.h"
#include "game/game.h"
#include "gfx/keys.h"
#include "settings/preferences.h"

int main(int argc, char** argv) {
    SDL_SetMainReady();
    if (argc != 2) {
        std::cerr << "usage: read_aloud_speaker <log folder>\n";
        return 2;
    }
    const std::filesystem::path log_dir = argv[1];
    settings::Preferences(logs::LogPlace(log_dir)).set(engine::READ_ALOUD_PREFERENCE, "", true);

    voice::Voice* voice = nullptr;
    engine::EngineOptions options;
    options.web = false;
    options.log_dir = log_dir;
    options.open_voice = [&voice] {
        std::unique_ptr<voice::Voice> opened = voice::open_korean_voice();
        voice = opened.get();
        return opened;
    };
    game::Game game(std::move(options));
    if (voice == nullptr) {
        std::cout << "voice: none (none opened)" << std::endl;
        return 1;
    }
    voice->wait_until_idle();
    const bool ready = voice->status() == voice::VoiceStatus::ready;
    std::cout << "voice: " << (ready ? "ready" : "none") << std::endl;

    // The menu, then Space: the first question, read aloud in the same frame.
    game.step();
    SDL_Event space{};
    space.type = SDL_KEYDOWN;
    space.key.keysym.sym = gfx::keys::SPACE;
    SDL_PushEvent(&space);
    game.step();
    const bool playing = game.state == "playing";
    if (ready && playing) {
        voice->wait_until_idle();
        std::cout << "said: " << engine::spoken_question(*game.level_manager->get_current_trial(), game.language_manager)
                  << std::endl;
        // The service tells when the words have ended (the game holds an
        // answer's message that long): up to a minute.
        const Uint64 started = SDL_GetTicks64();
        while (voice->speaking() && SDL_GetTicks64() - started < 60000) SDL_Delay(20);
        if (voice->speaking()) {
            std::cout << "ended: never" << std::endl;
        } else {
            std::cout << "ended: after " << SDL_GetTicks64() - started << " ms" << std::endl;
        }
    }
    const char* const SWITCH_NAMES[] = {"off", "on", "no_voice"};
    std::cout << "state: " << game.state << " switch: " << SWITCH_NAMES[static_cast<int>(game.read_aloud.state())]
              << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return playing ? 0 : 1;
}
