#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screens/ui_renderer.h"
#include "settings/preferences.h"
#include "voice/voice.h"

namespace engine {

using VoiceOpener = std::function<std::unique_ptr<voice::Voice>()>;

// The "소리로 듣기" switch and the voice it speaks with, for players who see
// or read poorly. Off by default. On the desktop the player's choice is kept
// on the device, per person: the empty person is the device's own, and a
// resident's key can take its place (use_person). In the browser the page
// keeps its own switch and tells the game (set_on).
class ReadAloud {
public:
    // The preferences are absent where the page keeps the switch.
    ReadAloud(VoiceOpener open_voice, std::optional<settings::Preferences> preferences);

    screens::ReadAloudSwitch state() const;
    bool on() const { return on_; }

    // Whose switch counts from now on: "" for the device, or a person's key.
    void use_person(std::string person);
    // The player's switch: off turns on, when the voice turns out to speak
    // Korean (until then it shows as on); without a Korean voice it shows
    // so and stays off. On turns off. Either is kept for the person.
    void toggle();
    // The page's switch; the page has checked for a voice and keeps it.
    void set_on(bool on);
    // Once a frame: learns whether a voice being opened speaks Korean.
    void poll();

    // While on: stops whatever is being said and says text.
    void say(const std::string& text);
    // Stops whatever is being said.
    void stop();
    // While on: the voice is still saying what it was last given.
    bool speaking() const;

private:
    void start_voice();
    void keep(bool on);

    VoiceOpener open_voice_;
    std::optional<settings::Preferences> preferences_;
    std::string person_;
    std::unique_ptr<voice::Voice> voice_;
    bool on_ = false;
    bool no_voice_ = false;
    // Switched on by the player: kept once the voice proves to speak.
    bool keep_when_ready_ = false;
};

// The name under which the switch is kept.
inline constexpr std::string_view READ_ALOUD_PREFERENCE = "read_aloud";

}  // namespace engine
