#pragma once
// The reward HUD: the layer of money controls over the main and game screens. It shows the
// balance as the server's account gives it (times the display multiplier), the hints towards
// the next withdrawal, the timed online packet, the picture-progress packet, the withdrawal
// notices and the red dots; every amount comes from the account or a server answer, never
// from the HUD itself.
// May use: the game screen (main), economy, net, analytics, persistence, game/ui, framework.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/utils/DateTime.h"
#include "game/net/protocol/NetProtocol.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"

namespace engine::input {
class GestureRecognizer;
}

class GameBtnPanelParam : public UIOpenParameterBase {
public:
    GameBtnPanelParam() = default;
    explicit GameBtnPanelParam(engine::Action openAction) : OpenAction(std::move(openAction)) {}

    // Runs at the end of opening.
    engine::Action OpenAction;
};

class GameBtnPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Text* UserGoldText = nullptr;
    engine::ui::Text* textAddGold = nullptr;
    engine::ui::Text* UserLevel = nullptr;
    engine::ui::Text* WithDrawalTipsText = nullptr;
    engine::ui::Button* WithdrawBtn = nullptr;
    engine::ui::Button* btnWithdrawAll = nullptr;
    engine::ui::Button* SettingBtn = nullptr;
    engine::ui::Image* SettingHead = nullptr;  // the avatar inside SettingBtn
    engine::ui::Button* PiggyBanlkBtn = nullptr;
    engine::ui::Text* PiggyBanlkText = nullptr;
    engine::ui::Button* SinginBtn = nullptr;
    engine::ui::Button* TaskBtn = nullptr;
    engine::ui::Button* MineBtn = nullptr;
    engine::ui::Button* OnlineRedBtn = nullptr;
    engine::ui::Image* OnlineRedProgressImage = nullptr;
    engine::Node* OnlineComplete = nullptr;
    engine::ui::Button* btnSchedule = nullptr;
    engine::ui::Image* imgSchedule = nullptr;
    engine::Node* objChildTwobg = nullptr;
    engine::Node* objChildFinishTwo = nullptr;
    engine::Node* objChildFourbg = nullptr;
    engine::Node* objChildFinishFour = nullptr;
    engine::Node* objScheduleRed = nullptr;
    engine::ui::Text* textScheduleGold = nullptr;
    engine::Node* TaskRedIcon = nullptr;
    engine::Node* DailyRedIcon = nullptr;
    engine::Node* NoticeObj = nullptr;
    engine::ui::RectTransform* NoticeMaskRect = nullptr;
    engine::ui::Text* NoticeText = nullptr;
    engine::ui::Image* imgPlayerHead = nullptr;
    engine::Node* RedpacketObj = nullptr;
    engine::Node* imgRed = nullptr;
    engine::Node* objDianJiAnim = nullptr;
    engine::Node* objNovice = nullptr;
    engine::Node* objNoviceTX = nullptr;
    engine::ui::InputField* TestInputField = nullptr;
    engine::ui::Button* TestBtn = nullptr;
    int PassintervalNum = 10;

    void Bind(const engine::ui::ViewBinder& view) override;
};

void RegisterGameBtnKinds();

class GameBtnPanel : public UIBasePanel {
public:
    // Below this balance (yuan) there is nothing to withdraw at once.
    static constexpr float WithdrawAllAmount = 0.3f;
    // Short cycle while fewer pictures are finished, then the long one.
    static constexpr int ShortCycleEnd = 12;
    static constexpr int ShortSteps = 3;
    static constexpr int LongSteps = 5;
    static constexpr double RedDotShakeEvery = 10.0;
    static constexpr double NicknameFallbackDelay = 3.0;
    static constexpr int NoticeRollLength = 16;

    explicit GameBtnPanel(UIOpenParam param);
    ~GameBtnPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    // Button handlers.
    void OnWithdrawBtn();
    void OnSettingBtn();
    void OnPiggyBanlkBtn();
    void OnSinginBtn();
    void OnTaskBtn();
    void OnMineBtn();
    void OnlineRedBtn();
    void GetRed();
    void TestBtnOnline();

    // Event handlers.
    void SetPiggyBanlkText(const std::string& text);
    void OnShowMainPanelBotoomBtn(bool shown);
    void OnRefreshUserGlod();
    void OnRefreshUserGlodAnim(float gold);
    void OnShowPacketEffect();
    void OnShowNotice(const std::vector<WithdrawPlayList>& list);
    void JudgeShowRedDot();
    void OnShowDailyRedIcon(bool show);
    void OnShowTaskRedIcon(bool show);
    void OnBubbleFinish();
    void GetScheduleCold();
    void setAchedule();
    void OnClickMB(engine::input::GestureRecognizer* tap);
    void OnClickSX();
    // The tap effect at a screen point (pixels, origin bottom left).
    void PlayTapEffect(engine::Vector2 screenPoint);

    // Called by the game screen after an automatic-colouring run.
    void NewPlayerPacket();
    void NewPlayerGuide();

    // Each is true at its first read of the installation only.
    static bool isNovice();
    static bool isNoviceNewRed();
    static bool isNoviceTX();

    GameBtnPanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }
    int lineRedpacketTime() const { return m_lineRedpacketTime; }
    float scheduleGold() const { return scheduleGold_; }
    long long piggyBankSecondsLeft() const { return m_PiggyBankTimeSpan; }
    const std::vector<WithdrawPlayList>& noticeDataList() const { return m_NoticeDataList; }
    static const std::vector<std::string>& nameList();
    // Where the tap effect of a screen point sits in the panel (its centre the origin).
    static engine::Vector2 TapEffectPosition(engine::Vector2 tap, engine::Vector2 screen,
                                             engine::Vector2 panel);

private:
    void AttachButtons(bool attach);
    void Subscribe();
    void StartOnlineTimer();
    void OnlineTick();
    void PiggyBankTick();
    void ShowWithdrawHints();
    void ShowMoneyHint();
    void ShowRatioHint();
    void SetNovice();
    void SetNoviceTX();
    void OnScheduleReward(float yuan);
    void ShowNextNotice();
    void MakeUpNotice();
    void ShowNoticeOf(const std::string& name, float amount);
    void ShakeDailyRedIcon();
    void ShakeTaskRedIcon();
    static void Shake(engine::Node* icon);
    engine::Routine GetWithDrawalRatio();
    engine::Routine WithdrawHintRoutine();
    engine::Routine GainAnimation(float gold);
    engine::Routine PacketFlySound();
    engine::Routine NoticeFallback(float amount, int generation);
    engine::Routine DestroyLater(engine::Ref<engine::Node> node, double seconds);
    float RandomNoticeAmount();

    std::shared_ptr<GameBtnPanelParam> m_Param;
    bool m_shown = false;
    std::vector<WithdrawPlayList> m_NoticeDataList;
    long long m_PiggyBankTimeSpan = 0;
    int m_lineRedpacketTime = 0;
    float scheduleGold_ = 0.0f;
    double beginTime = 0.0;
    // Counts made-up notices, so a late fallback of an older one does nothing.
    int m_noticeGeneration = 0;
    std::mt19937 m_random{std::random_device{}()};
    bool m_ratioHintShown = false;
    engine::RoutineHandle m_ratioRoutine;
    engine::RoutineHandle m_hintRoutine;
};
