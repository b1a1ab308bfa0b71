#include <dlfcn.h>
#include <libspeechd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "voice/voice.h"
#include "voice/voice_worker.h"

// Speech-dispatcher, the speech service of Linux desktops, through its client
// library. The library is loaded when the player first asks for reading
// aloud, not linked: the program and its Debian package run without it, and
// a machine without speech-dispatcher simply has no voice.
namespace voice {

namespace {

// The calls this game makes, found in the library at run time.
struct SpeechdLibrary {
    decltype(&spd_open2) open2 = nullptr;
    decltype(&spd_close) close = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_language) set_language = nullptr;
    decltype(&spd_set_voice_rate) set_voice_rate = nullptr;
    decltype(&spd_set_punctuation) set_punctuation = nullptr;
    decltype(&spd_list_modules) list_modules = nullptr;
    decltype(&free_spd_modules) free_modules = nullptr;
    decltype(&spd_set_output_module) set_output_module = nullptr;
    decltype(&spd_list_synthesis_voices) list_voices = nullptr;
    decltype(&free_spd_voices) free_voices = nullptr;
    decltype(&spd_set_notification_on) notification_on = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once and kept for the whole run: the library uses GLib, which is
// not made to be unloaded.
const SpeechdLibrary* speechd_library() {
    static const std::unique_ptr<SpeechdLibrary> loaded = []() -> std::unique_ptr<SpeechdLibrary> {
        void* library = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) library = dlopen("libspeechd.so", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        auto s = std::make_unique<SpeechdLibrary>();
        const bool complete = find(library, "spd_open2", s->open2) && find(library, "spd_close", s->close) &&
                              find(library, "spd_say", s->say) && find(library, "spd_cancel", s->cancel) &&
                              find(library, "spd_set_language", s->set_language) &&
                              find(library, "spd_set_voice_rate", s->set_voice_rate) &&
                              find(library, "spd_set_punctuation", s->set_punctuation) &&
                              find(library, "spd_list_modules", s->list_modules) &&
                              find(library, "free_spd_modules", s->free_modules) &&
                              find(library, "spd_set_output_module", s->set_output_module) &&
                              find(library, "spd_list_synthesis_voices", s->list_voices) &&
                              find(library, "free_spd_voices", s->free_voices) &&
                              find(library, "spd_set_notification_on", s->notification_on);
        if (!complete) return nullptr;
        return s;
    }();
    return loaded.get();
}

// "ko", "ko-KR", "ko_KR".
bool is_korean(const char* language) {
    if (language == nullptr) return false;
    const std::string_view code(language);
    return code.substr(0, 2) == "ko" && (code.size() == 2 || code[2] == '-' || code[2] == '_');
}

bool module_speaks_korean(const SpeechdLibrary& spd, SPDConnection* connection) {
    SPDVoice** voices = spd.list_voices(connection);
    bool found = false;
    for (SPDVoice** voice = voices; voice != nullptr && *voice != nullptr && !found; ++voice) {
        found = is_korean((*voice)->language);
    }
    if (voices != nullptr) spd.free_voices(voices);
    return found;
}

// The default output module when it has a Korean voice, else the first of
// the others that has one.
bool choose_korean_module(const SpeechdLibrary& spd, SPDConnection* connection) {
    if (module_speaks_korean(spd, connection)) return true;
    char** modules = spd.list_modules(connection);
    bool found = false;
    for (char** module = modules; module != nullptr && *module != nullptr && !found; ++module) {
        found = spd.set_output_module(connection, *module) == 0 && module_speaks_korean(spd, connection);
    }
    if (modules != nullptr) spd.free_modules(modules);
    return found;
}

// Slower than the service's default, for older listeners (-100 to 100).
constexpr int CALM_RATE = -25;

// The last message given to the service, and the last one it has ended or
// cancelled: the server tells on the library's own thread, and its callbacks
// carry no pointer of ours. There is one connection in the program.
std::atomic<long long> said_message{0};
std::atomic<long long> ended_message{0};

void message_ended(std::size_t message, std::size_t /*client*/, SPDNotificationType /*how*/) {
    long long seen = ended_message.load();
    const auto id = static_cast<long long>(message);
    while (seen < id && !ended_message.compare_exchange_weak(seen, id)) {
    }
}

class SpeechdService : public SpeechService {
public:
    SpeechdService(const SpeechdLibrary& spd, SPDConnection* connection) : spd_(spd), connection_(connection) {}
    ~SpeechdService() override { spd_.close(connection_); }

    void say(const std::string& text) override {
        spd_.cancel(connection_);
        const int message = spd_.say(connection_, SPD_MESSAGE, text.c_str());
        if (message > 0) said_message.store(message);
    }
    void stop() override { spd_.cancel(connection_); }
    bool speaking() override { return ended_message.load() < said_message.load(); }

private:
    const SpeechdLibrary& spd_;
    SPDConnection* connection_;
};

std::unique_ptr<SpeechService> open_speechd() {
    const SpeechdLibrary* spd = speechd_library();
    if (spd == nullptr) return nullptr;
    // The address comes from SPEECHD_ADDRESS or the user's default; the
    // library starts the user's server when none runs.
    char* error = nullptr;
    // Threaded: the server's word that a message has ended comes on the
    // library's own thread.
    SPDConnection* connection = spd->open2("ondari", "read_aloud", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    std::free(error);
    if (connection == nullptr) return nullptr;
    if (!choose_korean_module(*spd, connection) || spd->set_language(connection, "ko") != 0) {
        spd->close(connection);
        return nullptr;
    }
    spd->set_voice_rate(connection, CALM_RATE);
    spd->set_punctuation(connection, SPD_PUNCT_NONE);
    connection->callback_end = message_ended;
    connection->callback_cancel = message_ended;
    spd->notification_on(connection, SPD_END);
    spd->notification_on(connection, SPD_CANCEL);
    return std::make_unique<SpeechdService>(*spd, connection);
}

}  // namespace

std::unique_ptr<Voice> open_korean_voice() { return std::make_unique<VoiceWorker>(open_speechd); }

}  // namespace voice
