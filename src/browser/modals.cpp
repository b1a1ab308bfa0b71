#include "browser/modals.h"

#include <string>
#include <utility>
#include <vector>

namespace browser {

namespace {

std::vector<std::string> texts_of(const ArgValue::List& items) {
    std::vector<std::string> lines;
    lines.reserve(items.size());
    for (const ArgValue& item : items) lines.push_back(_safe_text(item));
    return lines;
}

}  // namespace

engine::ModalRecord _capture_level_complete(const Args& args) {
    std::vector<std::string> lines;
    bool is_last = false;
    if (!args.empty()) {
        const ArgValue& first = args.front();
        if (const ArgValue::List* items = first.as_list()) {
            lines = texts_of(*items);
            if (args.size() > 1) {
                if (const bool* flag = args[1].as_bool()) is_last = *flag;
            }
        } else if (const bool* flag = first.as_bool()) {
            is_last = *flag;
            if (args.size() >= 3) lines.push_back(_safe_text(args[1]) + " / " + _safe_text(args[2]));
        } else {
            lines = texts_of(args);
        }
    }
    engine::ModalRecord modal;
    modal.modalKicker = "ROUND CLEAR";
    modal.modalTitle = is_last ? "마지막 단계를 마쳤습니다" : "단계를 마쳤습니다";
    modal.modalBody = is_last ? "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다."
                              : "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
    modal.modalLines = std::move(lines);
    modal.primaryAction = "next";
    modal.primaryLabel = is_last ? "마무리 보기" : "다음 단계";
    modal.secondaryAction = "menu";
    modal.secondaryLabel = "메인으로";
    return modal;
}

engine::ModalRecord _capture_game_complete(const Args& args) {
    engine::ModalRecord modal;
    modal.modalKicker = "COMPLETE";
    modal.modalTitle = "모든 단계를 마쳤습니다";
    modal.modalBody = "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.";
    if (!args.empty()) {
        if (const ArgValue::List* items = args.front().as_list()) modal.modalLines = texts_of(*items);
    }
    modal.primaryAction = "menu";
    modal.primaryLabel = "메인으로";
    return modal;
}

engine::ModalRecord _capture_license() {
    engine::ModalRecord modal;
    modal.modalKicker = "GUIDE";
    modal.modalTitle = "게임 안내";
    modal.modalBody = "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.";
    modal.primaryAction = "menu";
    modal.primaryLabel = "메인으로";
    return modal;
}

}  // namespace browser
