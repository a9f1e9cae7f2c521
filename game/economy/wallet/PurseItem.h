#pragma once
// One withdrawal option row of the wallet: its amount, the coupons it costs, the player's
// progress towards it, its daily attempts, and the withdraw button that asks for it. The row
// is made from the wallet's row template; it finds its widgets by name the first time it is
// filled.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/events/IRelease.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/ui/UIEvent.h"

class PurseItem : public engine::Component {
public:
    using State = GlobalEnum::PurseItemState;

    engine::ui::Button* m_WithdrawBtn = nullptr;
    engine::ui::Button* m_HaveWithdrawalBtn = nullptr;
    engine::ui::Text* m_GlodText = nullptr;
    engine::ui::Text* m_ItemTitle = nullptr;
    engine::ui::Image* m_ProgressRect = nullptr;
    engine::ui::Text* m_ProgressNumText = nullptr;
    engine::ui::Text* m_TipsNumText = nullptr;
    engine::Node* m_TipsNumObj = nullptr;

    void OnInit(const WithdrawRecords& data);
    void RefreshItem();
    void RefreshProgress();
    // The attempts left for the option numbered `sequence`; other rows ignore it.
    void RefreshWithdrawTimes(int sequence, int times);

    State ItemState() const { return m_ItemState; }
    // Writing the state applies it to the view.
    void ItemState(State state);
    const WithdrawRecords& ItemData() const { return m_ItemData; }

    void OnWithdrawBtnClick(PointerEventData& data);
    void OnHaveWithdrawalBtnClick(PointerEventData& data);

    // The coupons an amount in yuan costs (10000 a yuan), computed exactly.
    static long long Coupons(float yuan);
    // "0.3元" for an amount with a fractional part, "1元" for a whole one.
    static std::string AmountText(float yuan);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BindView();
    void Attach(bool attach);

    WithdrawRecords m_ItemData;
    State m_ItemState = State::None;
    bool m_bound = false;
    bool m_attached = false;
    std::shared_ptr<IRelease> m_timesHandle;
};
