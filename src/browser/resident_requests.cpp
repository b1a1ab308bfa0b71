/*
 * Carries out one chooser command on the game's resident list and answers with the list as it
 * stands afterwards. Success and failure share one answer shape, so the page can redraw from it
 * either way. Outside the menu the command is refused before anything is touched; in the menu a
 * redraw is also requested, even after a refused change.
 */
#include "browser/resident_requests.h"

#include <chrono>

#include "formats/json_value.h"
#include "formats/json_writer.h"
#include "screens/residents_view.h"

namespace browser {

namespace {

using formats::JsonValue;
using residents::NameProblem;

// These words are what the page reads, so they must stay as they are even if an enumerator is
// renamed. "busy" is not among them, since it comes from the game's state and not from the list.
std::string_view problem_word(NameProblem problem) {
    switch (problem) {
        case NameProblem::none: return "";
        case NameProblem::empty: return "empty";
        case NameProblem::too_long: return "too_long";
        case NameProblem::not_text: return "not_text";
        case NameProblem::guest_word: return "guest_word";
        case NameProblem::taken: return "taken";
        case NameProblem::missing: return "missing";
        case NameProblem::not_saved: return "not_saved";
    }
    return "";
}

std::string answer(const engine::ChoiceGame& game, std::string_view problem, std::string problem_text) {
    // Reads the list at the time of the call, so a change has to be made before this runs. An
    // empty "player" means a guest plays.
    const residents::Residents& residents = game.residents;
    JsonValue people = JsonValue::array();
    for (const residents::Resident& r : residents.list()) {
        JsonValue person = JsonValue::object();
        person.add("name", r.name)
            .add("addedAt", r.added_at)
            .add("lastPlayed", r.last_played)
            .add("continueLevel", static_cast<long long>(r.continue_level))
            .add("adaptStrength", r.adapt_strength);
        people.push(std::move(person));
    }
    JsonValue out = JsonValue::object();
    out.add("problem", problem)
        .add("problemText", std::move(problem_text))
        .add("player", residents.current() ? residents.current()->name : std::string())
        .add("continueLevel", static_cast<long long>(residents.continue_level().value_or(0)))
        .add("residents", std::move(people));
    return formats::to_json_text(out);
}

}  // namespace

std::string handle_resident_request(engine::ChoiceGame& game, std::string_view command, std::string_view name,
                                    std::string_view other) {
    // Who plays is settled in the menu only: a running session keeps its player.
    if (game.state != gamedata::GAME_STATES.MENU) return answer(game, "busy", {});
    residents::Residents& residents = game.residents;
    NameProblem problem = NameProblem::none;
    if (command == "choose") {
        if (name.empty()) residents.choose_guest();
        else problem = residents.choose(name);
    } else if (command == "add") {
        // The new resident is also chosen, so on success the answer's "player" is already the new
        // name.
        problem = residents.add_and_choose(name, logs::local_time_text(std::chrono::system_clock::now()));
    } else if (command == "rename") {
        problem = residents.rename(name, other);
    } else if (command == "remove") {
        problem = residents.remove(name);
    } else if (command == "adapt") {
        // Only the exact text "1" turns it on; "0", "true" and an empty text all turn it off.
        problem = residents.set_adapt_strength(name, other == "1");
    } else {
        // "list" ends up here, and so does any unknown command: the list is refreshed and the
        // problem stays none.
        residents.refresh();
    }
    // The menu's record names the player: the next frame sends it.
    game._redraw_next_frame();
    return answer(game, problem_word(problem), screens::problem_text(game.language_manager, problem));
}

}  // namespace browser
