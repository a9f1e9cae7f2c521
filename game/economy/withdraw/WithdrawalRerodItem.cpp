#include "game/economy/withdraw/WithdrawalRerodItem.h"

#include "engine/core/Node.h"
#include "game/framework/utils/Format.h"

namespace {

engine::ui::Text* TextNamed(engine::Node* root, const char* name) {
    engine::Node* node = root->FindDeep(name);
    return node ? node->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

void WithdrawalRerodItem::BindTexts() {
    StateText = engine::Ref<engine::ui::Text>(TextNamed(node(), "StateText"));
    DateTimeText = engine::Ref<engine::ui::Text>(TextNamed(node(), "DateTimeText"));
    GoldText = engine::Ref<engine::ui::Text>(TextNamed(node(), "GoldText"));
}

std::string WithdrawalRerodItem::StateFor(const Record& record) {
    const bool running = record.transferFlag.empty() || record.transferFlag == "0";
    return std::string("状态:") + (running ? "提现中" : "提现成功");
}

void WithdrawalRerodItem::OnInit(const Record& record) {
    if (!StateText.Get()) {
        BindTexts();
    }
    node()->SetActive(true);
    if (auto* text = StateText.Get()) {
        text->SetText(StateFor(record));
    }
    if (auto* text = DateTimeText.Get()) {
        text->SetText(record.dateTimes);
    }
    if (auto* text = GoldText.Get()) {
        text->SetText(Format("{0}", record.cashAmount) + "元");
    }
}

void WithdrawalRerodItem::OnHide() {
    node()->SetActive(false);
}
