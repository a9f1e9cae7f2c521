#pragma once
// One palette cell: the colour, the number, the painted share as a fill, and the toggle that
// selects the colour; with the colour-blind aid on, the colour's pattern over it. A complete
// colour's cell leaves a clone that flies up and fades out while the palette moves on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/screens/palette/GridItemModel.h"

class ColorGridAdapter;

class ColorItem : public engine::Component {
public:
    static constexpr double kToggleSeconds = 0.3;
    static constexpr float kFlyDistance = 500.0f;

    void OnInit(const GridItemModel& m, engine::Node* AdapterTrans);
    void OnSetToggle(bool isTrue);
    void UpDataProgress();
    void OnValueChanged(bool isOn);
    // Leaving the picture: the clone, if any, goes at once.
    void DestroyClone();
    // The colour-blind aid's pattern of the cell's colour, shown or hidden (its switch's
    // event calls it too).
    void ShowPattern(bool on);

    engine::ui::Toggle* m_Toggle = nullptr;
    engine::ui::ToggleGroup* m_ToggleGroup = nullptr;
    engine::ui::Image* m_ColorBgImage = nullptr;
    engine::ui::Image* m_ColorProgressImage = nullptr;
    engine::ui::Image* m_PatternImage = nullptr;  // "Image_Pattern", over the colour
    engine::ui::Text* m_NumText = nullptr;
    engine::ui::RectTransform* m_Rect = nullptr;
    GridItemModel m_Model;
    engine::Ref<engine::Node> m_FlyoneClone;
    engine::Node* m_AdapterTrans = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CollectWidgets();
    void StartFlyAway();
    engine::Routine Fly(engine::Ref<ColorItem> source);
    ColorGridAdapter* Adapter() const;
};
