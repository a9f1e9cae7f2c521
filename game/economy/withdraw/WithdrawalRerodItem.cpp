/*
 * Fills one history row with state, date and amount, finding its texts by node name and skipping a
 * text that is absent.
 */
#include "game/economy/withdraw/WithdrawalRerodItem.h"

#include "engine/core/Node.h"
#include "game/framework/utils/Format.h"

namespace {

const engine::Color kRunningColor{0.95f, 0.6f, 0.12f, 1.0f};

engine::ui::Text* TextNamed(engine::Node* root, const char* name) {
    engine::Node* node = root->FindDeep(name);
    return node ? node->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

void WithdrawalRerodItem::BindTexts() {
    StateText = engine::Ref<engine::ui::Text>(TextNamed(node(), "StateText"));
    DateTimeText = engine::Ref<engine::ui::Text>(TextNamed(node(), "DateTimeText"));
    GoldText = engine::Ref<engine::ui::Text>(TextNamed(node(), "GoldText"));
    // Keeps the view's own colour for finished withdrawals. It must be read before OnInit tints
    // the text orange, so OnInit does not bind again once StateText is set.
    if (StateText.Get()) {
        m_doneColor = StateText->color;
    }
}

// Only an empty flag or "0" counts as running; any other value is shown as 提现成功.
bool WithdrawalRerodItem::InProgress(const Record& record) {
    return record.transferFlag.empty() || record.transferFlag == "0";
}

std::string WithdrawalRerodItem::StateFor(const Record& record) {
    return std::string("状态:") + (InProgress(record) ? "提现中" : "提现成功");
}

void WithdrawalRerodItem::OnInit(const Record& record) {
    if (!StateText.Get()) {
        BindTexts();
    }
    // Copies come from a hidden template row, and OnHide also switches rows off, so the node is
    // turned on here.
    node()->SetActive(true);
    if (auto* text = StateText.Get()) {
        text->SetText(StateFor(record));
        text->color = InProgress(record) ? kRunningColor : m_doneColor;
    }
    if (auto* text = DateTimeText.Get()) {
        text->SetText(record.dateTimes);
    }
    if (auto* text = GoldText.Get()) {
        // The default number text of the single-precision figure, as the row has always shown
        // it (the record holds a double).
        text->SetText(Format("{0}", static_cast<float>(record.cashAmount)) + "元");
    }
}

void WithdrawalRerodItem::OnHide() {
    node()->SetActive(false);
}
