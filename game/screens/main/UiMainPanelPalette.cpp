// The game screen's handlers that drive the palette: fill it when the scene is built, refresh
// a colour as it is painted, move on when a colour is complete, and follow a long press.
#include "engine/core/Node.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/screens/palette/Palette.h"

namespace {

GroupInfo ToGroupInfo(const PaletteGroup& g) {
    GroupInfo info;
    info.groupId = g.groupId;
    info.color = g.color;
    info.num = g.num;
    info.drawnum = g.drawnum;
    return info;
}

// The view bound to a palette position, when it still shows that position.
MyGridItemViewsHolder* BoundView(const ColorGridAdapter& adapter, int position) {
    MyGridItemViewsHolder* view = adapter.GetViews(position);
    return view && view->ItemIndex == position && view->colorItem ? view : nullptr;
}

}  // namespace

void UiMainPanel::ShowSceneGroup(int num) {
    PaintRootPort::Current().showGroup(num);
}

void UiMainPanel::OnShowSelectColor() {
    SetMainState(GlobalEnum::MainState::OnLevel);
    ColorGridAdapter* adapter = m_Ctrl ? m_Ctrl->ColorAdapter : nullptr;
    if (!adapter) {
        return;
    }
    m_PaletteGroups.clear();
    for (const PaletteGroup& g : PaintRootPort::Current().paintGroup()) {
        m_PaletteGroups.push_back(ToGroupInfo(g));
    }
    std::vector<GridItemModel> items;
    for (std::size_t i = 0; i < m_PaletteGroups.size(); ++i) {
        if (m_PaletteGroups[i].drawnum < m_PaletteGroups[i].num) {
            items.push_back({&m_PaletteGroups[i], static_cast<int>(i)});
        }
    }
    if (!items.empty()) {
        PathConfig::SelectColorIndex() = items.front().num;
    }
    adapter->InitGridAdpter();
    adapter->OnDataRetrieved(items);
    adapter->ScrollTo(0);
    if (!items.empty()) {
        ShowSceneGroup(items.front().num);
    }
}

void UiMainPanel::OnDoneColor(int num, GroupInfo*) {
    ColorGridAdapter* adapter = m_Ctrl ? m_Ctrl->ColorAdapter : nullptr;
    const int position = adapter ? adapter->IndexOfNum(num) : -1;
    if (position < 0) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "颜色组数据不对，更新颜色组数据报错");
        return;
    }
    // The scene's counts are read through the port, which also serves a scene without
    // GroupInfo records of its own.
    const std::vector<PaletteGroup> groups = PaintRootPort::Current().paintGroup();
    const auto index = static_cast<std::size_t>(num);
    if (index < groups.size() && index < m_PaletteGroups.size()) {
        m_PaletteGroups[index] = ToGroupInfo(groups[index]);
    }
    GroupInfo* info = index < m_PaletteGroups.size() ? &m_PaletteGroups[index] : nullptr;
    adapter->ReplaceAt(position, {info, num});
    if (MyGridItemViewsHolder* view = BoundView(*adapter, position)) {
        adapter->UpdateCellViewsHolder(view);  // may start the fly-away
    }
}

void UiMainPanel::OnNextColor(int num) {
    ColorGridAdapter* adapter = m_Ctrl ? m_Ctrl->ColorAdapter : nullptr;
    const int position = adapter ? adapter->IndexOfNum(num) : -1;
    if (position < 0 || adapter->Data.size() <= 1) {
        OnPictureFinished();
        return;
    }
    adapter->RemoveAt(position);
    if (!PlayerDataMgr::Instance().IsOpenAutoSelect()) {
        return;  // the scene keeps the completed colour until the player picks one
    }
    // The colour that moved into its place, or the first one when the strip ended there.
    MyGridItemViewsHolder* view = BoundView(*adapter, position);
    if (!view || !view->node()->activeInHierarchy()) {
        view = BoundView(*adapter, 0);
    }
    if (view) {
        view->colorItem->OnSetToggle(true);
    }
}

void UiMainPanel::OnSetSelectColorToggle(int curIndex) {
    if (ColorGridAdapter* adapter = m_Ctrl ? m_Ctrl->ColorAdapter : nullptr) {
        const int position = adapter->IndexOfNum(curIndex);
        if (position >= 0) {
            adapter->ScrollTo(position);
            if (MyGridItemViewsHolder* view = BoundView(*adapter, position)) {
                view->colorItem->OnSetToggle(true);
            }
        }
    }
    ShowSceneGroup(curIndex);
}
