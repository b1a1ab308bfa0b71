#include <emscripten.h>

#include "voice/voice.h"

// In the browser the page speaks: window.__ondariSpeech.speak(text) stops
// whatever the page is saying and says text with its speechSynthesis (the
// empty text only stops). The page also keeps the player's switch and knows
// whether the browser has a Korean voice, so to the game the voice is always
// there; a page without the object stays silent.

EM_JS(void, ondari_speak_on_page, (const char* text), {
    try {
        var speech = (typeof window !== 'undefined') ? window.__ondariSpeech : undefined;
        if (speech && typeof speech.speak === 'function') speech.speak(UTF8ToString(text));
    } catch (e) {
    }
});

// True while the page is still saying what it was last given; a page that
// cannot tell answers false.
EM_JS(int, ondari_page_speaking, (), {
    try {
        var speech = (typeof window !== 'undefined') ? window.__ondariSpeech : undefined;
        return (speech && typeof speech.speaking === 'function' && speech.speaking()) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

namespace voice {

namespace {

class PageVoice : public Voice {
public:
    VoiceStatus status() const override { return VoiceStatus::ready; }
    void say(const std::string& text) override { ondari_speak_on_page(text.c_str()); }
    void stop() override { ondari_speak_on_page(""); }
    bool speaking() const override { return ondari_page_speaking() != 0; }
};

}  // namespace

std::unique_ptr<Voice> open_korean_voice() { return std::make_unique<PageVoice>(); }

}  // namespace voice
