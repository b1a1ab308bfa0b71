#include "gfx/font.h"
#include "gfx/font_names.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace gfx {

namespace {

int integer(FcPattern* font, const char* object, int fallback) {
    int v = fallback;
    // Variable faces store ranges here; they can take the plain value, so keep the fallback.
    return FcPatternGetInteger(font, object, 0, &v) == FcResultMatch ? v : fallback;
}

// Lower is better. Style names alone mislead ("Bold,Regular" exists), so the
// numeric slant, weight and width decide first and the name breaks ties.
long style_rank(FcPattern* font) {
    const int slant = integer(font, FC_SLANT, FC_SLANT_ROMAN);
    const int weight = integer(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
    const int width = integer(font, FC_WIDTH, FC_WIDTH_NORMAL);
    FcChar8* style = nullptr;
    const bool named_regular = FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch &&
                               folded_font_name(reinterpret_cast<const char*>(style)) == "regular";
    const long distance = std::abs(weight - FC_WEIGHT_REGULAR) + std::abs(width - FC_WIDTH_NORMAL);
    return (slant != FC_SLANT_ROMAN ? 1'000'000L : 0L) + distance * 2 + (named_regular ? 0 : 1);
}

bool has_family(FcPattern* font, const std::string& key) {
    FcChar8* family = nullptr;
    // A font may carry several family names (translations, width variants).
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (folded_font_name(reinterpret_cast<const char*>(family)) == key) return true;
    }
    return false;
}

struct FcDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
    void operator()(FcFontSet* f) const { FcFontSetDestroy(f); }
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

std::optional<std::string> search(const std::string& family) {
    // A configuration of our own, destroyed after use: the shared one that
    // FcInit keeps is only released by FcFini, and the leak checker would
    // report it at exit.
    std::unique_ptr<FcConfig, FcDeleter> config(FcInitLoadConfigAndFonts());
    std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, FcDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_SLANT, FC_WEIGHT, FC_WIDTH, nullptr));
    if (!config || !pattern || !objects) return std::nullopt;
    std::unique_ptr<FcFontSet, FcDeleter> fonts(FcFontList(config.get(), pattern.get(), objects.get()));
    if (!fonts) return std::nullopt;

    std::optional<std::string> best;
    long best_rank = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        if (!has_family(font, family)) continue;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        const long rank = style_rank(font);
        // Ties go to the lexically first path, so the answer doesn't depend on cache order.
        const std::string path(reinterpret_cast<const char*>(file));
        if (!best || rank < best_rank || (rank == best_rank && path < *best)) {
            best = path;
            best_rank = rank;
        }
    }
    return best;
}

}  // namespace

std::optional<std::string> find_system_font_file(const std::string& family) {
    if (family.empty()) return std::nullopt;
    // Loading the configuration takes milliseconds and every font size asks again.
    static std::mutex mutex;
    static std::map<std::string, std::optional<std::string>, std::less<>> answers;
    const std::lock_guard lock(mutex);
    if (const auto it = answers.find(family); it != answers.end()) return it->second;
    return answers.emplace(family, search(family)).first->second;
}

}  // namespace gfx
