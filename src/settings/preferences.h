#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/append_log.h"

// Switches that a player sets once and that the game keeps on this device
// between runs ("소리로 듣기" among them), in a small text file beside the
// logs, or in the user's data folder when that folder cannot be written.
//
// Each switch is kept per person: the empty person is the device's own, and
// a person's key goes beside it without any change of format. One line per
// switch and person, name TAB on|off TAB person; the person is
// percent-escaped (%, TAB, CR and LF), so any key fits on its line. Lines
// that begin with # or do not read are skipped.
namespace settings {

inline constexpr std::string_view PREFERENCES_FILE = "ondari_preferences.txt";

class Preferences {
public:
    explicit Preferences(logs::LogPlace place);

    // The switch as kept for the person; nothing when it was never set.
    std::optional<bool> get(std::string_view name, std::string_view person = "") const;
    // Keeps the switch for the person. False when no folder could take the
    // file: the switch then holds for this run only.
    bool set(std::string_view name, std::string_view person, bool on);

    struct Entry {
        std::string name;
        std::string person;
        bool on = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // The file's text and back; lines that do not read are dropped.
    static std::string to_text(const std::vector<Entry>& entries);
    static std::vector<Entry> from_text(std::string_view text);

private:
    std::vector<Entry> read() const;
    logs::LogPlace place_;
};

}  // namespace settings
