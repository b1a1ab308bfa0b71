#include "browser/page_texts.h"

#include <string>
#include <utility>

#include "content/fixed_texts.h"

namespace browser {

using support::JsonValue;

JsonValue _build_page_texts(const engine::ChoiceGame& game) {
    const content::LanguageManager& lang = game.language_manager;
    JsonValue dialogs = JsonValue::object();
    for (const content::DialogKind& kind : content::DIALOG_KINDS) {
        JsonValue dialog = JsonValue::object();
        dialog.add("kicker", kind.kicker).add("touchBody", kind.touch_body);
        dialogs.add(std::string(kind.name), std::move(dialog));
    }
    JsonValue texts = JsonValue::object();
    texts.add("title", lang.get_title())
        .add("subtitle", lang.get_subtitle())
        .add("guideTitle", lang.get_text("license_title"))
        .add("guideText", lang.get_license_text())
        .add("guideDialog", content::GUIDE_DIALOG.name)
        .add("backLabel", content::BACK_TO_MENU)
        .add("readAloudOn", lang.get_text("read_aloud_on"))
        .add("readAloudOff", lang.get_text("read_aloud_off"))
        .add("readAloudNoVoice", lang.get_text("read_aloud_no_voice"))
        .add("dialogs", std::move(dialogs));
    return texts;
}

}  // namespace browser
