#pragma once
// The game screen's widgets, bound by name when its view is built.

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanelCtrl.h"

class MainPanelGridAdapter;
class ColorGridAdapter;

class UiMainCtrl : public UIBasePanelCtrl {
public:
    MainPanelGridAdapter* GridAdapter = nullptr;
    engine::Node* SelectObj = nullptr;
    engine::Node* LevelObj = nullptr;
    ColorGridAdapter* ColorAdapter = nullptr;
    engine::ui::Button* FindBtn = nullptr;
    engine::ui::Button* AutoPopBtn = nullptr;
    engine::ui::Button* BackBtn = nullptr;
    engine::ui::Button* GuideBtn = nullptr;
    engine::ui::Text* AutoPopNumText = nullptr;
    engine::Node* AutoColorObj = nullptr;
    engine::ui::RectTransform* AutoPopProgressRect = nullptr;
    engine::ui::Text* TitleText = nullptr;
    // Every how many finished automatic runs a red packet is offered (0: never); set in the view.
    int PassintervalNum = 5;

    void Bind(const engine::ui::ViewBinder& view) override;
};
