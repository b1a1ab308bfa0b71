#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "residents/residents.h"

// In the browser the list lives in the page's storage (web/resident_store.js:
// one record per person, so two tabs adding the same name make one person),
// and a rename or a removal reaches the rows the page's log store keeps.
// (No // comments inside EM_JS bodies: they are joined into one line.)

extern "C" EMSCRIPTEN_KEEPALIVE char* ondari_resident_text_buffer(int size) {
    return size > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size))) : nullptr;
}

/* The list's text in a buffer of ondari_resident_text_buffer, which the
   caller frees; null without a store. */
EM_JS(char*, ondari_residents_text, (), {
    try {
        var store = (typeof window !== 'undefined') ? window.__ondariResidentStore : undefined;
        var text = store ? String(store.listText()) : "";
        var size = lengthBytesUTF8(text) + 1;
        var at = _ondari_resident_text_buffer(size);
        if (at) stringToUTF8(text, at, size);
        return at;
    } catch (e) {
        return 0;
    }
});

/* Each answers one of the words of name_problem below; "not_saved" when
   there is no store or it throws. */
EM_JS(int, ondari_residents_change, (const char* what, const char* a, const char* b, int level), {
    var words = ['none', 'missing', 'taken', 'not_saved'];
    try {
        var store = (typeof window !== 'undefined') ? window.__ondariResidentStore : undefined;
        if (!store) return 3;
        var name = UTF8ToString(a);
        var other = UTF8ToString(b);
        var answer;
        var op = UTF8ToString(what);
        if (op === 'add') answer = store.add(name, other);
        else if (op === 'rename') answer = store.rename(name, other);
        else if (op === 'remove') answer = store.remove(name);
        else if (op === 'adapt') answer = store.setAdaptStrength(name, level !== 0);
        else answer = store.saveProgress(name, other, level);
        var at = words.indexOf(String(answer));
        return at < 0 ? 3 : at;
    } catch (e) {
        return 3;
    }
});

namespace residents {

namespace {

NameProblem change(const char* what, const std::string& a, const std::string& b, int level = 0) {
    static constexpr NameProblem PROBLEMS[] = {NameProblem::none, NameProblem::missing, NameProblem::taken,
                                               NameProblem::not_saved};
    return PROBLEMS[ondari_residents_change(what, a.c_str(), b.c_str(), level)];
}

class BrowserResidentStore : public ResidentStore {
public:
    std::vector<Resident> load() override {
        char* text = ondari_residents_text();
        if (!text) return {};
        std::vector<Resident> list = parse_resident_list(text);
        std::free(text);
        return list;
    }

    std::optional<Resident> add(const Resident& person) override {
        if (change("add", person.name, person.added_at) != NameProblem::none) return std::nullopt;
        const std::vector<Resident> list = load();
        const Resident* stored = find_resident(list, person.name);
        return stored ? std::optional<Resident>(*stored) : std::nullopt;
    }

    NameProblem rename(std::string_view from, std::string_view to) override {
        return change("rename", std::string(from), std::string(to));
    }

    NameProblem remove(std::string_view name) override { return change("remove", std::string(name), ""); }

    bool save_progress(const Resident& person) override {
        return change("progress", person.name, person.last_played, person.continue_level) == NameProblem::none;
    }

    NameProblem set_adapt_strength(std::string_view name, bool on) override {
        return change("adapt", std::string(name), "", on ? 1 : 0);
    }
};

}  // namespace

std::unique_ptr<ResidentStore> make_resident_store(std::string, logs::LogPlace) {
    return std::make_unique<BrowserResidentStore>();
}

}  // namespace residents
