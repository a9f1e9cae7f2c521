/*
 * Shows each text in a toast item of its own and recycles the items. ShowTip takes an idle item or
 * copies the template, the item runs its tween, and Finish hands it back through OnTipDone to the
 * idle queue m_Items. Items in motion are not in that queue, so a new text cannot interrupt them.
 */
#include "game/account/tips/TextTipsPanel.h"

#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/ViewTemplate.h"
#include "game/account/tips/Tips.h"
#include "game/framework/utils/Tools.h"
#include "game/ui/UIConst.h"

void TextTipItem::Show(const std::string& text, engine::Delegate<void(TextTipItem*)> onDone) {
    if (!m_Tip.Get()) {
        m_Tip = node()->GetComponentInChildren<engine::ui::Text>(true);
    }
    m_onDone = std::move(onDone);
    if (engine::ui::Text* tip = m_Tip.Get()) {
        tip->SetText(text);
    }
    node()->SetActive(true);
    m_running = true;
    // Only y changes; x and z keep their values. With a 0.5 s wait and a 0.8 s rise, the item is
    // done after about 1.3 s.
    const engine::Vector3 at = node()->localPosition();
    engine::tween::LocalMove(node(), {at.x, RiseTo, at.z}, RiseSeconds)
        ->SetDelay(WaitSeconds)
        .OnComplete(engine::Action::Bind<&TextTipItem::Finish>(this));
}

void TextTipItem::Finish() {
    m_running = false;
    node()->SetActive(false);
    // Back to the start before the owner is told, so a reused item rises from y 0 again.
    node()->SetLocalPosition({0, 0, 0});
    Tools::Notify(m_onDone, this);
}

void TextTipsPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    TipsParentTrans = view.RequireNode("TipsParentTrans");
    TipItem = view.Require<TextTipItem>("TipItem");
}

TextTipsPanel::TextTipsPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::TextTipsPanel), std::move(param)) {
    RegisterTipsKinds();
}

TextTipsPanelCtrl* TextTipsPanel::Ctrl() const {
    return dynamic_cast<TextTipsPanelCtrl*>(mCtrlBase.Get());
}

void TextTipsPanel::OnOpen(UIOpenParam param) {
    UIBasePanel::OnOpen(param);
    if (auto p = ParamAs<TextTipsPanelParam>(param)) {
        ShowTip(p->TipsStr);
    }
}

void TextTipsPanel::ShowTip(const std::string& text) {
    TextTipsPanelCtrl* ctrl = Ctrl();
    if (text.empty() || !ctrl) {
        return;
    }
    TextTipItem* item = nullptr;
    // References whose item is gone are discarded on the way: with one dead and one idle entry,
    // the second pass finds the item. An emptied queue leads to a new copy.
    while (!m_Items.empty() && !item) {
        item = m_Items.front().Get();
        m_Items.pop_front();
    }
    if (!item) {
        engine::Node* copy =
            engine::ui::ViewBuilder::Instantiate(ctrl->TipItem->node(), ctrl->TipsParentTrans);
        copy->SetLocalPosition({0, 0, 0});
        item = copy->GetComponent<TextTipItem>();
    }
    item->Show(text, engine::Delegate<void(TextTipItem*)>::Bind<&TextTipsPanel::OnTipDone>(this));
}

void TextTipsPanel::OnTipDone(TextTipItem* item) {
    m_Items.emplace_back(item);
}
