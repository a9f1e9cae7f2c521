#pragma once
// The daily dividends panel: one row per dividend definition, the claimed rows moved to the end
// after each claim. The rows pay by themselves; the panel fills them, keeps their order and
// refreshes the row a claim confirmation names.
// May use: the task data, the economy bridge, net, persistence, game/ui and the framework.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/dividends/DailyDividenItem.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class DailyDividendsCtrlParam : public UIOpenParameterBase {
public:
    GlobalEnum::AdsType _mType = GlobalEnum::AdsType::DailyDividends;
    // Shown as the panel's title when not empty.
    std::string Title;
    // Kept for the callers that hand it over; the panel has nothing to accept.
    engine::Action AcceptAction;
    // Runs once when the player closes the panel with its button.
    engine::Action CloseAction;
    // Runs once the panel has opened.
    engine::Action OpenAction;
};

class DailyDividendsPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::Node* DailyItemList = nullptr;
    // The rows in definition order, whatever their order on screen.
    std::vector<DailyDividenItem*> Items;
    // The authored places of the rows, top to bottom: the k-th row on screen takes the k-th.
    std::vector<engine::Vector2> Slots;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class DailyDividendsPanel : public UIBasePanel {
public:
    explicit DailyDividendsPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    // Fills the rows from the definitions; rows beyond them stay hidden.
    void ShowDailyPanel();
    void OnCloseBtnClick(PointerEventData& data);
    // A claim confirmed: the remembered row refreshes and the HUD's red dot is asked again.
    void OnRefreshDailyItem();
    // Moves every row whose received button shows to the end, in their current order.
    void RefreshSort();
    void OnDailyTaskRedPoint() {}

    DailyDividendsPanelCtrl* Ctrl() const;
    const DailyDividendsCtrlParam* param() const { return m_Param.get(); }
    bool shown() const { return m_shown; }

private:
    // Puts the rows on the authored places in their sibling order.
    void PlaceRows();
    // Back to definition order (a reused panel of an earlier opening is sorted).
    void RestoreOrder();

    std::shared_ptr<DailyDividendsCtrlParam> m_Param;
    bool m_shown = false;
};

// Makes the panel's controller and row kinds known (once per process).
void RegisterDailyDividendsKinds();
