#include <windows.h>
#include <sapi.h>

#include <memory>
#include <string>

#include "voice/voice.h"
#include "voice/voice_worker.h"

// The Windows speech API (SAPI): an ISpVoice with a Korean voice, spoken to
// asynchronously, each message purging the one before. Windows brings the
// Korean voice with its Korean language pack ("Microsoft Heami"); without
// one, or where SAPI itself is missing, there is no voice.
namespace voice {

namespace {

template <typename Interface>
struct Released {
    void operator()(Interface* p) const {
        if (p) p->Release();
    }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, Released<Interface>>;

// Desktop voices first; then the newer voices that Windows 10 and 11 install
// for a language, which SAPI can use as well.
constexpr const wchar_t* VOICE_CATEGORIES[] = {
    SPCAT_VOICES,
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices",
};

// Korean is language 0x412.
ComPtr<ISpObjectToken> korean_voice_in(const wchar_t* category_id) {
    ISpObjectTokenCategory* raw_category = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                reinterpret_cast<void**>(&raw_category)))) {
        return nullptr;
    }
    const ComPtr<ISpObjectTokenCategory> category(raw_category);
    if (FAILED(category->SetId(category_id, FALSE))) return nullptr;
    IEnumSpObjectTokens* raw_tokens = nullptr;
    if (FAILED(category->EnumTokens(L"Language=412", nullptr, &raw_tokens)) || raw_tokens == nullptr) return nullptr;
    const ComPtr<IEnumSpObjectTokens> tokens(raw_tokens);
    ISpObjectToken* token = nullptr;
    ULONG fetched = 0;
    if (tokens->Next(1, &token, &fetched) != S_OK || fetched != 1) return nullptr;
    return ComPtr<ISpObjectToken>(token);
}

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

// Slower than the voice's default, for older listeners (-10 to 10).
constexpr long CALM_RATE = -2;

// COM for the worker's thread, for as long as the voice lives there.
class ComApartment {
public:
    ComApartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComApartment() {
        if (joined_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool joined() const { return joined_; }

private:
    bool joined_;
};

class SapiService : public SpeechService {
public:
    SapiService(std::unique_ptr<ComApartment> com, ComPtr<ISpVoice> voice)
        : com_(std::move(com)), voice_(std::move(voice)) {}

    void say(const std::string& text) override {
        const std::wstring words = wide(text);
        voice_->Speak(words.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
    }
    void stop() override { voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }
    // S_FALSE: the wait of no time ran out with words still to say.
    bool speaking() override { return voice_->WaitUntilDone(0) == S_FALSE; }

private:
    std::unique_ptr<ComApartment> com_;  // outlives the voice: declared first
    ComPtr<ISpVoice> voice_;
};

std::unique_ptr<SpeechService> open_sapi() {
    auto com = std::make_unique<ComApartment>();
    if (!com->joined()) return nullptr;
    ISpVoice* raw_voice = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                reinterpret_cast<void**>(&raw_voice))) ||
        raw_voice == nullptr) {
        return nullptr;
    }
    ComPtr<ISpVoice> voice(raw_voice);
    ComPtr<ISpObjectToken> korean;
    for (const wchar_t* category : VOICE_CATEGORIES) {
        if ((korean = korean_voice_in(category))) break;
    }
    if (!korean || FAILED(voice->SetVoice(korean.get()))) return nullptr;
    voice->SetRate(CALM_RATE);
    return std::make_unique<SapiService>(std::move(com), std::move(voice));
}

}  // namespace

std::unique_ptr<Voice> open_korean_voice() { return std::make_unique<VoiceWorker>(open_sapi); }

}  // namespace voice
