#pragma once

#include <memory>
#include <string>

// The platform's Korean speech voice behind one small seam: speech-dispatcher
// on Linux (voice_speechd.cpp), the system speech API on Windows
// (voice_windows.cpp), the page's speechSynthesis in the browser
// (voice_web.cpp). Every call returns at once, so reading aloud never holds
// up a frame; a platform without a Korean voice answers none and stays silent.
namespace voice {

enum class VoiceStatus {
    opening,  // still looking for a Korean voice
    ready,    // a Korean voice speaks what it is given
    none,     // no Korean voice here, or no speech service at all
};

class Voice {
public:
    virtual ~Voice() = default;
    virtual VoiceStatus status() const = 0;
    // Stops whatever is being said and starts saying text (UTF-8).
    virtual void say(const std::string& text) = 0;
    // Stops whatever is being said.
    virtual void stop() = 0;
    // True from say() until the voice has said all of it or was stopped. A
    // voice that cannot tell answers true while it may still speak; its
    // caller bounds the wait.
    virtual bool speaking() const { return false; }
    // Blocks until the voice is open and everything asked so far has reached
    // the system's speech service (tests, and anything that must know).
    virtual void wait_until_idle() {}
};

// This platform's Korean voice. It opens in the background: its status is
// opening until it knows.
std::unique_ptr<Voice> open_korean_voice();

}  // namespace voice
