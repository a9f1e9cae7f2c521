#pragma once
// The palette of the authoring entry: the game's own palette cells (ColorGridAdapter) on a
// canvas below the picture, driven as the game screen drives them. Tapping a cell selects its
// colour; a finished colour's cell flies away and the next cell is selected.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class ColorGridAdapter;
class PaintRoot;
struct GroupInfo;

class PaintDevPalette : public engine::Component {
public:
    void Init(PaintRoot* paint);
    // Selects a group by index (-1 or one not in the palette: nothing).
    void Select(int group);
    // A touch on the palette belongs to it, not to the picture.
    bool Claim(engine::Vector2 screen);
    ColorGridAdapter* adapter() const { return m_adapter.Get(); }

protected:
    void OnDestroy() override;

private:
    void OnDone(int num, GroupInfo* group);
    void OnNext(int num);

    PaintRoot* m_paint = nullptr;
    engine::Ref<ColorGridAdapter> m_adapter;
};
