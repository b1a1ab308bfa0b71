/*
 * Keeps the read-aloud switch in step with the voice behind it. Turning on starts a voice that may
 * still be opening, so poll() has to run regularly to settle the outcome: a ready voice lets the
 * player's choice be stored, while a missing one turns the switch off and marks why. Text reaches
 * the voice only while the switch is on.
 */
#include "engine/read_aloud.h"

#include <utility>

namespace engine {

ReadAloud::ReadAloud(VoiceOpener open_voice, std::optional<settings::Preferences> preferences)
    : open_voice_(std::move(open_voice)), preferences_(std::move(preferences)) {
    use_person("");
}

screens::ReadAloudSwitch ReadAloud::state() const {
    if (no_voice_) return screens::ReadAloudSwitch::no_voice;
    return on_ ? screens::ReadAloudSwitch::on : screens::ReadAloudSwitch::off;
}

void ReadAloud::use_person(std::string person) {
    person_ = std::move(person);
    if (!preferences_) return;
    const bool wanted = preferences_->get(READ_ALOUD_PREFERENCE, person_).value_or(false);
    // A choice still waiting for its voice belonged to the previous person and must not be stored
    // under the new one.
    keep_when_ready_ = false;
    no_voice_ = false;
    if (wanted) {
        on_ = true;
        start_voice();
    } else {
        stop();
        on_ = false;
    }
}

void ReadAloud::toggle() {
    if (on_) {
        stop();
        on_ = false;
        keep_when_ready_ = false;
        keep(false);
        return;
    }
    on_ = true;
    no_voice_ = false;
    // Set before start_voice(), which clears it on failure; poll() then stores the choice at once
    // if the voice is already ready.
    keep_when_ready_ = true;
    start_voice();
    poll();
}

void ReadAloud::set_on(bool on) {
    if (!on) stop();
    on_ = on;
    no_voice_ = false;
    if (on) start_voice();
}

void ReadAloud::poll() {
    if (!on_ || !voice_) return;
    switch (voice_->status()) {
        case voice::VoiceStatus::opening:
            break;
        case voice::VoiceStatus::ready:
            // The exchange stores the choice once, not at each poll while the voice stays ready.
            if (std::exchange(keep_when_ready_, false)) keep(true);
            break;
        case voice::VoiceStatus::none:
            // The stored preference is left as it is, so a person who had it on gets a new attempt
            // at the next use_person().
            on_ = false;
            no_voice_ = true;
            keep_when_ready_ = false;
            break;
    }
}

void ReadAloud::say(const std::string& text) {
    if (on_ && voice_) voice_->say(text);
}

bool ReadAloud::speaking() const { return on_ && voice_ && voice_->speaking(); }

void ReadAloud::stop() {
    if (voice_) voice_->stop();
}

// A voice that found no Korean one is opened afresh: a voice may have been
// installed, or a speech service started, since.
void ReadAloud::start_voice() {
    if (voice_ && voice_->status() != voice::VoiceStatus::none) return;
    voice_.reset();
    if (open_voice_) voice_ = open_voice_();
    if (!voice_) {
        on_ = false;
        no_voice_ = true;
        keep_when_ready_ = false;
    }
}

void ReadAloud::keep(bool on) {
    if (preferences_) preferences_->set(READ_ALOUD_PREFERENCE, person_, on);
}

}  // namespace engine
