#pragma once
// The red-packet panel: one panel with four looks (the closed envelope, the opened amount, the
// bubble packet and the congratulation card). Other screens decide when a packet is due and
// open it with a kind and a title; the panel lets the player take it, shows the amount the
// server credited once it is announced, and reports the funnel and analytics events. It never
// credits anything itself.
// May use: the economy bridge, net, analytics, catalogue, persistence, game/ui and the framework.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/net/NetTips.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class RedPacketPanelParam : public UIOpenParameterBase {
public:
    RedPacketPanelParam() = default;
    RedPacketPanelParam(GlobalEnum::AdsType type, std::string title, engine::Action accept = {},
                        engine::Action close = {}, engine::Action open = {},
                        engine::Action forgo = {})
        : _mType(type),
          Title(std::move(title)),
          AcceptAction(std::move(accept)),
          CloseAction(std::move(close)),
          OpenAction(std::move(open)),
          ForgoReward(std::move(forgo)) {}

    GlobalEnum::AdsType _mType = GlobalEnum::AdsType::None;
    // A caption ("新人红包", "恭喜获得", ...) or an amount written as a number.
    std::string Title;
    // Each runs at most once: it is cleared before it runs.
    engine::Action AcceptAction;
    engine::Action CloseAction;
    engine::Action OpenAction;
    engine::Action ForgoReward;

    static void RunOnce(engine::Action& action);
};

class RedPacketPanelCtrl : public UIBasePanelCtrl {
public:
    engine::Node* UnGet_obj = nullptr;
    engine::Node* Get_obj = nullptr;
    engine::Node* Pop_obj = nullptr;
    engine::Node* OnClickNumPanel = nullptr;
    engine::ui::Text* RedNumText = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* OnClickTitleText = nullptr;
    engine::ui::Button* OnClickPlayAdBtn = nullptr;
    engine::ui::Button* OnClickCloseBtn = nullptr;
    engine::ui::Button* OnClickClosePlayAdBtn = nullptr;
    engine::ui::Button* GetBtn = nullptr;
    engine::ui::Button* AcceptBtn = nullptr;
    engine::ui::Button* CloseBtn_01 = nullptr;
    engine::ui::Button* CloseBtn_02 = nullptr;
    engine::ui::Button* Bottom_GetBtn = nullptr;
    engine::ui::Button* Bottom_PopBtn = nullptr;
    engine::ui::Button* CloseBtn_Pop = nullptr;
    // The give-up control; the view places it, the panel only listens to it.
    engine::ui::Button* BottomCloseBtn = nullptr;
    engine::Node* imgVideoIcon = nullptr;
    engine::Node* objNovice = nullptr;
    engine::Node* objNoviceSX = nullptr;
    engine::Node* LightUnGetRect = nullptr;
    engine::Node* LightGotRect = nullptr;
    // Colours of the view, kept for its own use.
    engine::Node* NotFreeColor = nullptr;
    engine::Node* NewUserColor = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class RedPacketPanel : public UIBasePanel {
public:
    explicit RedPacketPanel(UIOpenParam param);
    ~RedPacketPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    // Back to the look the view was built with: the panel is reused from one packet to the
    // next.
    void ResetPanel() override;

    // Display operations: an amount in hundredths written as yuan, an amount in yuan (shown
    // as the withdrawable share), and a bubble amount in hundredths.
    void PanelStateGet(int num);
    void PanelStateGet1(float num);
    void PanelStateGetPop(int num);
    void InitPanel();

    // Tap handlers.
    void OnGetBtnClick(PointerEventData& data);
    void OnAcceptBtnClick(PointerEventData& data);
    void OnCloseBtnClick(PointerEventData& data);
    void OnClickCloseBtnFun(PointerEventData& data);
    void OnPopBtnClick(PointerEventData& data);
    void OnCloseBtnPopClick(PointerEventData& data);
    void OnClickPlayAdBtnFun(PointerEventData& data);
    void OnClickClosePlayAdBtnFun(PointerEventData& data);
    void ClickPassRedStr(PointerEventData& data);

    static GlobalEnum::AppEndPos OpenPanelGetEndPosType(GlobalEnum::AdsType type);
    static GlobalEnum::AppEndPos ClosePanelGetEndPosType(GlobalEnum::AdsType type);

    // True exactly once per installation, at the first read (each read writes its key).
    static bool isNoviceRedPacket();
    static bool isNoviceRedPacketOpen();
    // The withdrawable share of an amount in yuan, in whole hundredths (cut down, never
    // rounded up): 0.36 gives 29.
    static long long WithdrawableHundredths(float yuan);
    // "12.34<size=140>元</size>" for an amount in hundredths.
    static std::string AmountText(long long hundredths);

    RedPacketPanelCtrl* Ctrl() const;
    const RedPacketPanelParam* param() const { return m_Param.get(); }
    bool shown() const { return m_shown; }
    float goldNum = 0.0f;
    bool IsRotate = false;
    double beginTime = 0.0;

private:
    void AttachTaps(bool attach);
    void ListenToAmounts();
    void OnGetRedpacket(int num);
    void OnGetRedPacketNum(float num);
    void OnNetTipShown(const NetTip& tip);
    // What the three display operations share, after the amount text is set.
    void ShowGot(float amount);
    void ShowNative();
    void StartLightRays();
    void HideCloseAgain();
    void PlayClip(const std::string& clip);
    void RequestVideo();
    void CloseBubble();
    std::string Position() const;
    // The number a title stands for: none for a caption (or a text that is neither, logged).
    std::optional<int> WholeTitle() const;
    std::optional<float> NumberTitle() const;

    std::shared_ptr<RedPacketPanelParam> m_Param;
    bool m_shown = false;
    // The free novice packet was asked for and its answer has not come.
    bool m_novicePending = false;
    std::string m_builtTitle;
    bool m_titleKept = false;
};

// Makes the panel's controller kind known (once per process).
void RegisterRedPacketKinds();
