#pragma once
// The game screen's widgets, bound by name when its view is built.

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanelCtrl.h"

class MainPanelGridAdapter;
class ColorGridAdapter;
class Bubble;
class CategoryChips;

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
    // The good-luck packet's button with its progress fill and count.
    engine::ui::Button* GoodLuckyBtn = nullptr;
    engine::ui::Image* GoodLuckyProgress = nullptr;
    engine::ui::Text* GoodLuckyText = nullptr;
    // Where bubble packets drift, and the hidden bubble they are copied from.
    engine::Node* BubbleArea = nullptr;
    Bubble* BubbleTemplate = nullptr;
    // The category chips above the catalogue grid.
    CategoryChips* ChipRow = nullptr;
    // Every how many finished automatic runs a red packet is offered (0: never); set in the view.
    int PassintervalNum = 5;

    void Bind(const engine::ui::ViewBinder& view) override;
};
