#pragma once
// The withdrawal history: the player's withdrawals a page of 120 at a time, with a back and a
// next button bounded by the page count the server reports.
// May use: net, analytics, game/ui and the framework.

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class WithdrawalRerodItem;

class WithdrawalRecordPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* BackBtn = nullptr;
    engine::ui::Button* NextBtn = nullptr;
    engine::ui::Image* BackBtnImg = nullptr;
    engine::ui::Image* NextBtnImg = nullptr;
    engine::ui::Text* PageNum = nullptr;
    // The rows' parent; each page replaces its children.
    engine::Node* Content = nullptr;
    // The hidden row every record row is copied from.
    WithdrawalRerodItem* RecordItem = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class WithdrawalRecordPanel : public UIBasePanel {
public:
    static constexpr int PageSize = 120;

    explicit WithdrawalRecordPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void ResetPanel() override;

    int CurPage() const { return m_CurPage; }
    // Bounded to 1 and, once known, the page count; requests the page and sets the buttons.
    void SetCurPage(int value);
    // The number of pages, 0 until the first answer.
    int PageCount() const { return m_PageCount; }
    void GetRecord();

    void OnCloseBtnClock(PointerEventData& data);
    void OnBackBtnClock(PointerEventData& data);
    void OnNextBtnClock(PointerEventData& data);
    void OnGetWithdrawals(const Withdrawals& w);

    WithdrawalRecordPanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }

private:
    void AttachTaps(bool attach);
    void ShowBounds();

    int m_CurPage = 1;
    int m_PageCount = 0;
    bool m_shown = false;
    std::string m_builtPageNum;
    bool m_pageNumKept = false;
};
