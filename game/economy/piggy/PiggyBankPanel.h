#pragma once
// The piggy bank: the coins frozen yesterday, which the player takes today, or (when there are
// none) today's, which come free tomorrow; with the time left until the server's midnight. The
// take is the server's: the panel asks for it and shows the amounts of the account refresh that
// follows; it never credits anything itself.
// May use: the economy bridge, net, analytics, persistence, game/ui and the framework.

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/utils/DateTime.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class PiggyBankPanelParam : public UIOpenParameterBase {
public:
    PiggyBankPanelParam() = default;
    PiggyBankPanelParam(std::string enterMode, engine::Action open = {}, engine::Action close = {})
        : EnterMode(std::move(enterMode)),
          OpenAction(std::move(open)),
          CloseAction(std::move(close)) {}

    // "manual" from the HUD, "achieve" from the achievements, "auto" from the start-up pop-ups.
    std::string EnterMode = "manual";
    engine::Action OpenAction;
    // Runs on every close.
    engine::Action CloseAction;
};

class PiggyBankPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* BottomBtn = nullptr;
    engine::ui::Button* GetBtn = nullptr;
    engine::ui::Text* PiggyBankNum = nullptr;
    engine::ui::Text* CountDownText = nullptr;
    engine::Node* TomorrowGet = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

void RegisterPiggyKinds();

class PiggyBankPanel : public UIBasePanel {
public:
    static constexpr float CloseBtnDelay = 2.0f;

    explicit PiggyBankPanel(UIOpenParam param);
    ~PiggyBankPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void ResetPanel() override;

    void RefreshPanel(bool isGetSucceed);
    void PiggyBankCountDown(const std::string& text);
    void OnGetBtnClick(PointerEventData& data);
    void OnCloseBtnClick(PointerEventData& data);

    // The amount as the panel shows it (default number form).
    static std::string AmountText(float coins);
    // Whole seconds from the date to the next midnight, 1..86400.
    static long long SecondsToMidnight(const DateTime& date);
    // "hh:mm:ss" of a number of seconds.
    static std::string CountDownValue(long long seconds);

    PiggyBankPanelCtrl* Ctrl() const;
    const PiggyBankPanelParam& Param() const { return *m_Param; }
    bool shown() const { return m_shown; }
    // A take was asked for and its account refresh has not come back yet.
    bool taking() const { return m_taking; }

private:
    void AttachTaps(bool attach);
    void Listen();
    void ShowCloseBtn();
    void Tick();
    void StopTasks();

    std::shared_ptr<PiggyBankPanelParam> m_Param;
    bool m_shown = false;
    bool m_taking = false;
    long long m_lastLeft = 0;
};
