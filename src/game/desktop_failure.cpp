/*
 * Turns a caught failure into one line of text, the step's own words around the exception's
 * reason.
 */
#include "game/desktop_failure.h"

#include <algorithm>
#include <filesystem>

namespace game {

const gamedata::FailureText& failure_text(DesktopFailure failure) {
    switch (failure) {
        case DesktopFailure::no_screen:
            return gamedata::NO_SCREEN_TEXT;
        case DesktopFailure::start:
            return gamedata::START_FAILED_TEXT;
        case DesktopFailure::frame:
            break;
    }
    // Outside the switch, so a value that matches no case still gets a text.
    return gamedata::FRAME_FAILED_TEXT;
}

std::string failure_reason(const std::exception_ptr& failure) {
    std::string reason;
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const std::filesystem::filesystem_error& e) {
        // Has to stay ahead of the std::exception handler, which would also match and take what(),
        // where the paths can stand.
        reason = e.code().message();
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "an unknown failure";
    }
    // Each break becomes its own space: "a\r\nb" turns into "a", two spaces, "b".
    std::replace_if(reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return reason.empty() ? "no reason given" : reason;
}

std::string failure_line(DesktopFailure failure, std::string_view reason) {
    const gamedata::FailureText& text = failure_text(failure);
    std::string line = "ondari: ";
    line += text.what_failed;
    line += " (";
    line += reason;
    line += "). ";
    line += text.what_to_do;
    return line;
}

}  // namespace game
