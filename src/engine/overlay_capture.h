#pragma once

#include <optional>
#include <string>
#include <vector>

// What the browser build records instead of drawing the renderer's screens;
// the game owns one record, renewed at every draw.
namespace engine {

struct HudRecord {
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;
};

struct ModalRecord {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;
    std::string secondaryLabel;
    friend bool operator==(const ModalRecord&, const ModalRecord&) = default;
};

struct OverlayCapture {
    std::optional<HudRecord> hud;
    std::string toast;
    std::optional<ModalRecord> modal;
};

}  // namespace engine
