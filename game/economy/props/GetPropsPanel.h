#pragma once
// The prop-reward panel: shows how many automatic-colouring props were given and, when it
// closes, adds them to the player's count and tells whoever opened it.
// May use: game/ui, persistence and the framework.

#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class GetPropsPanelParam : public UIOpenParameterBase {
public:
    GetPropsPanelParam() = default;
    explicit GetPropsPanelParam(int num, engine::Action closet = {})
        : PropsNum(num), ClosetAction(std::move(closet)) {}
    int PropsNum = 0;
    // Runs once, when the panel closes.
    engine::Action ClosetAction;
};

class GetPropsPanelCtrl : public UIBasePanelCtrl {
public:
    engine::ui::Text* NumText = nullptr;
    engine::ui::Button* OkBtn = nullptr;
    void Bind(const engine::ui::ViewBinder& view) override;
};

class GetPropsPanel : public UIBasePanel {
public:
    explicit GetPropsPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    void OnOkBtnClick(PointerEventData& data);

private:
    GetPropsPanelCtrl* Ctrl() const;
    // One per open since the last close: a second open while shown still gets its call.
    std::vector<engine::Action> m_closetActions;
    bool m_shown = false;
};

// Makes the panel's controller kind known (once per process).
void RegisterPropsKinds();
