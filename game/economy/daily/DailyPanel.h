#pragma once
// The daily sign-in calendar: one cell per day of the run of sign-ins, the sign-in button that
// asks for the rewarded video of kind `Daily`, and the greyed look once today is signed. The
// money comes through the video's red packet; the panel only records today's sign-in when the
// server has confirmed that video.
// May use: the economy bridge, analytics, persistence, game/ui and the framework.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/daily/DailyItem.h"
#include "game/framework/events/IRelease.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class DailyPanelParam : public UIOpenParameterBase {
public:
    DailyPanelParam() = default;
    DailyPanelParam(std::string mode, engine::Action open = {}, engine::Action close = {})
        : EnterMode(std::move(mode)), OpenAction(std::move(open)), CloseAction(std::move(close)) {}

    // "auto" (start-up and pop-up order), "task", "achieve", or the player's own "manual".
    std::string EnterMode;
    // Runs once the panel has opened.
    engine::Action OpenAction;
    // Runs once when the panel closes, however it closes (the start-up queue goes on with it).
    engine::Action CloseAction;
    // Kept for the callers that hand it over; the panel does not run it.
    engine::Action _mCloseAction;
};

class DailyPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* CheckBtn = nullptr;
    engine::ui::Image* imgAd = nullptr;
    engine::ui::Text* TextTitle = nullptr;
    engine::Node* CheckAnim = nullptr;
    // Its colour stands for the grey material of a used sign-in button.
    engine::ui::Image* Gray = nullptr;
    engine::Node* DailyItemList = nullptr;
    // The day cells, in calendar order.
    std::vector<DailyItem*> Items;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class DailyPanel : public UIBasePanel {
public:
    static constexpr float CheckAnimScale = 1.08f;
    static constexpr double CheckAnimSeconds = 0.6;

    explicit DailyPanel(UIOpenParam param);
    ~DailyPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void ResetPanel() override;

    void OnCloseBtnClick(PointerEventData& data);
    void OnCheckBtnClick(PointerEventData& data);
    // The server confirmed the sign-in video.
    void OnRefreshDailyItem();
    // The sign-in look of the button and the title, for today's flag.
    void OnCheckIn();

    // The state of cell i for d signed days, with today signed or not.
    static DailyItem::Type CellState(int i, int checkinDays, bool signedToday);
    static engine::Color SignedTitleOutline() { return {0.498f, 0.498f, 0.498f, 1.0f}; }
    static engine::Color OpenTitleOutline() { return {0.02f, 0.45f, 0.09f, 1.0f}; }

    DailyPanelCtrl* Ctrl() const;
    const DailyPanelParam* param() const { return m_Param.get(); }
    bool shown() const { return m_shown; }
    // A sign-in video was asked for in this opening and its confirmation has not come.
    bool claimPending() const { return m_claimPending; }
    double beginTime = 0.0;

private:
    void AttachCheck(bool attach);
    void ShowCells();
    void ShowCloseBtn();
    void StartCheckAnim(bool run);
    void KeepLook();
    void ListenForClaim(bool listen);

    std::shared_ptr<DailyPanelParam> m_Param;
    bool m_shown = false;
    bool m_claimPending = false;
    // The looks the view was built with, to undo the grey.
    bool m_lookKept = false;
    engine::Color m_checkColor;
    engine::Color m_adColor;
    // Lives past a close while a confirmation is on its way, so that a paid sign-in is recorded.
    std::shared_ptr<IRelease> m_claimRelease;
};

// Makes the panel's controller and cell kinds known (once per process).
void RegisterDailyKinds();
