#pragma once
// The palette's adapter over the recycling grid view: the entries in palette order, the cell
// view last bound to each position, the toggle group shared by the cells, and the factory
// that makes a cell view (also used for the fly-away clone).

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Toggle.h"
#include "game/screens/palette/GridItemModel.h"

class MyGridItemViewsHolder;
class PaintRoot;
struct GroupInfo;

class ColorGridAdapter : public engine::Component {
public:
    // A cell view: "cell" with MyGridItemViewsHolder, its children "Ring" (the toggle's graphic)
    // and "Image_Color" with Toggle, Image and ColorItem, and under that "Image_Progress"
    // (filled image) and "Text_Num". The same look as the game screen's cell template.
    static engine::Node* MakeColorCell(engine::Node* parent);

    // New empty entries and views; hooks the grid view on this node (made when missing). A grid
    // that came with a cell template from its view keeps making its cells from it.
    void InitGridAdpter();
    // Replaces all entries.
    void OnDataRetrieved(std::vector<GridItemModel> items);
    // The grid bound a cell to a position.
    void UpdateCellViewsHolder(MyGridItemViewsHolder* view);
    // The view recorded for a position, or null.
    MyGridItemViewsHolder* GetViews(int index) const;

    // The steps a screen takes to drive the palette. Fills the palette and selects its first
    // colour in palette and scene.
    void ShowColors(std::vector<GridItemModel> items);
    // Group `num` was painted: its entry takes `group` and its bound cell is refreshed (which
    // starts the fly-away when the colour is complete). False when no entry has `num`.
    bool DoneColor(int num, GroupInfo* group);
    // Colour `num` is complete: its entry leaves and, with automatic selection, the colour that
    // moved into its place (or the first one) is switched on. False when it was the last entry
    // or is not in the palette: the picture is finished.
    bool NextColor(int num, bool autoSelect);
    // Scrolls to and switches on the cell of group `num`, then selects it in the scene.
    void SelectColor(int num);
    // The view bound to a position while it still shows that position, or null.
    MyGridItemViewsHolder* BoundView(int index) const;

    // Palette position of the entry with this group index, -1 when none.
    int IndexOfNum(int num) const;
    // Removes an entry and tells the grid.
    void RemoveAt(int index);
    // Replaces an entry in place and tells the grid.
    void ReplaceAt(int index, const GridItemModel& item);
    void ScrollTo(int index);

    engine::ui::GridView* grid() const { return m_grid.Get(); }
    engine::ui::ToggleGroup* toggleGroup() const { return m_group.Get(); }

    std::vector<GridItemModel> Data;
    std::map<int, engine::Ref<MyGridItemViewsHolder>> ViewDict;
    // The scene the cells select colours in (PaintRoot::Instance() when not set).
    PaintRoot* paintRoot = nullptr;
    // Selects a group in the scene instead of paintRoot, for a screen that reaches its scene
    // through its own port.
    engine::Delegate<void(int)> showGroup;
    // Selects group `num` in the scene.
    void ShowGroup(int num) const;
    engine::Delegate<engine::Node*(engine::Node*)> createCellView =
        engine::Delegate<engine::Node*(engine::Node*)>::Bind<&ColorGridAdapter::MakeColorCell>();

private:
    engine::Node* CreateCell(engine::Node* content);
    void BindCell(int index, engine::Node* cell);

    engine::Ref<engine::ui::GridView> m_grid;
    engine::Ref<engine::ui::ToggleGroup> m_group;
};
