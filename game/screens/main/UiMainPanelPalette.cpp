// The game screen's handlers that drive the palette: fill it when the scene is built, refresh
// a colour as it is painted, move on when a colour is complete, and follow a long press.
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
    adapter->ShowColors(std::move(items));
}

void UiMainPanel::OnDoneColor(int num, GroupInfo*) {
    // Raised once per painted block, by taps and by automatic colouring alike.
    if (num >= 0 && static_cast<std::size_t>(num) < m_PaletteGroups.size()) {
        CountPaintedBlock();
    }
    // The scene's counts are read through the port, which also serves a scene without
    // GroupInfo records of its own.
    const std::vector<PaletteGroup> groups = PaintRootPort::Current().paintGroup();
    const auto index = static_cast<std::size_t>(num);
    GroupInfo* info = nullptr;
    if (num >= 0 && index < m_PaletteGroups.size()) {
        if (index < groups.size()) {
            m_PaletteGroups[index] = ToGroupInfo(groups[index]);
        }
        info = &m_PaletteGroups[index];
    }
    ColorGridAdapter* adapter = m_Ctrl ? m_Ctrl->ColorAdapter : nullptr;
    if (!adapter || !adapter->DoneColor(num, info)) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "颜色组数据不对，更新颜色组数据报错");
    }
}

void UiMainPanel::OnNextColor(int num) {
    ColorGridAdapter* adapter = m_Ctrl ? m_Ctrl->ColorAdapter : nullptr;
    if (!adapter || !adapter->NextColor(num, PlayerDataMgr::Instance().IsOpenAutoSelect())) {
        OnPictureFinished();
    }
}

void UiMainPanel::OnSetSelectColorToggle(int curIndex) {
    if (ColorGridAdapter* adapter = m_Ctrl ? m_Ctrl->ColorAdapter : nullptr) {
        adapter->SelectColor(curIndex);
    } else {
        ShowSceneGroup(curIndex);
    }
}
