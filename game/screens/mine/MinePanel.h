#pragma once
// My works: the player's finished and unfinished pictures in two tabs. A cell continues its
// picture through the viewer; closing the panel with its close button resumes the picture
// that was being painted when it opened (or the one the viewer hands back).
// May use: the game screen (cells, grid, coloring scene port), the catalogue, game/ui and the
// framework.

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"

struct MainItemData;
class MinePanelGridAdapter;

class MinePanelParam : public UIOpenParameterBase {
public:
    MinePanelParam() = default;
    explicit MinePanelParam(MainItemData* cur) : CurItemData(cur) {}
    // The picture open in the coloring scene when the panel opened, or null.
    MainItemData* CurItemData = nullptr;
};

class MinePanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Button* FinishBtn = nullptr;
    engine::ui::Button* UnFinishedBtn = nullptr;
    engine::ui::Text* FinishedText = nullptr;
    engine::ui::Text* UnFinishedText = nullptr;
    // The two tab looks, and the label colours (their images' colours), set in the view.
    engine::ui::Image* SeceltedSprite = nullptr;
    engine::ui::Image* NotSeceltedSprite = nullptr;
    engine::ui::Image* SeceltedColor = nullptr;
    engine::ui::Image* NotSeceltedColor = nullptr;
    engine::ui::Button* CloseBtn = nullptr;
    MinePanelGridAdapter* MineGridAdpter = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class MinePanel : public UIBasePanel {
public:
    static constexpr int FinishedTab = 0;
    static constexpr int UnfinishedTab = 1;

    explicit MinePanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    // Shows the finished tab (true) or the unfinished one.
    void SetClickBtnState(bool isFinish);
    // The viewer closed: the works again, on the tab that was showing.
    void OnRefreshSelectPanel();
    // The viewer hands back the picture to resume.
    void OnBackGame(MainItemData* itemData);

    void OnCloseBtnClick();
    void OnFinishBtnClick();
    void OnUnFinishedBtnClick();

    MinePanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }

    int m_State = FinishedTab;
    MainItemData* m_CurItemData = nullptr;

private:
    void AttachButtons(bool attach);
    void Resume();
    static void SkinTab(engine::ui::Image* tab, const engine::ui::Image* look);

    std::shared_ptr<MinePanelParam> m_Param;
    bool m_shown = false;
};
