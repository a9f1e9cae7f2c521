#pragma once
// The wallet: the cash balance, the share of it that can be withdrawn now, the level table with
// its withdrawal ratios, the next-level card, the withdrawal option rows and the withdraw-all
// button. It asks the server layer for withdrawals and shows the figures of each account
// refresh; it never changes the balance itself.
// May use: the economy bridge, the binding and withdrawal panels' openers, net, analytics,
// persistence, game/ui and the framework.

#include <array>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/wallet/PurseItem.h"
#include "game/economy/wallet/TextItem.h"
#include "game/economy/wallet/Wallet.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class MyPursePanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* BottomBtn = nullptr;
    engine::ui::Button* WithdrawalRecordBtn = nullptr;
    engine::ui::Button* WithdrawalAllBtn = nullptr;
    engine::ui::Button* WithdrawalAllBtn1 = nullptr;
    engine::ui::Button* btnWeiXinTipsRect = nullptr;
    engine::ui::Button* GoToLevelBtn = nullptr;
    engine::ui::Button* CloseGoToLevelBtn = nullptr;
    engine::ui::Text* MoneyText = nullptr;
    engine::ui::Text* GlodText = nullptr;
    engine::ui::Text* TipsText = nullptr;
    engine::ui::Text* GoToLevelText = nullptr;
    engine::ui::Slider* GoToLevelSlider = nullptr;
    engine::Node* GotoLevel = nullptr;
    engine::Node* objNovice = nullptr;
    engine::Node* LightRect = nullptr;
    // The option rows are copies of PurseItemTemplate under PurseItemList.
    engine::Node* PurseItemList = nullptr;
    PurseItem* PurseItemTemplate = nullptr;
    std::array<TextItem*, 6> TextItems{};

    void Bind(const engine::ui::ViewBinder& view) override;
};

class MyPursePanel : public UIBasePanel {
public:
    // Where the demonstration hint rests and where withdraw-all moves it.
    static constexpr float WeiXinTipsRestY = -1700.0f;
    static constexpr float WeiXinTipsShownY = -375.0f;
    static constexpr double LightTurnSeconds = 10.0;

    explicit MyPursePanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void ResetPanel() override;

    void RefreshAmouont();
    void RefreshWithdrawDic();
    void LevelTipsText();
    void OpenGoToLevel(PointerEventData& data);
    void ClosenGoToLevel(PointerEventData& data);

    void OnCloseBtnClick(PointerEventData& data);
    void OnWithdrawalRecordBtnClick(PointerEventData& data);
    void OnWithdrawalAllBtnClick(PointerEventData& data);
    void OnWeiXinTipsBtnClick(PointerEventData& data);

    // The cash that can be withdrawn now, in whole hundredths of a yuan: the share (x 0.8333)
    // of the balance, or all of it at ratio gear 2 before the first withdrawal there.
    static long long MathFloat();
    // True while the novice hint's key is absent; each read writes it.
    static bool isNoviceOpen();

    MyPursePanelCtrl* Ctrl() const;
    const std::vector<engine::Ref<PurseItem>>& Items() const { return m_Items; }
    bool shown() const { return m_shown; }
    bool IsRotate = false;
    double beginTime = 0.0;

private:
    void AttachTaps(bool attach);
    void Listen();
    void FillItems();
    void OnCreatWithdraw(const WithdrawRecords& option);
    // Whether the configuration asks for the slider check before a withdrawal.
    static bool CaptchaCheckOn();
    static float CaptchaTarget();

    std::vector<engine::Ref<PurseItem>> m_Items;
    bool m_shown = false;
};
