/*
 * Keeps the strip of unfinished colours in step with the scene's groups. OnShowSelectColor builds
 * the entries, OnDoneColor refreshes one and broadcasts when it is full, and OnNextColor takes it
 * out and moves the selection on. Positions in Data shift as entries leave, while num stays the
 * group's index in the scene, so the event handlers translate through Find first.
 */
#include "game/screens/main/MainPalette.h"

#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"

void MainPalette::OnShowSelectColor() {
    Data.clear();
    const std::vector<PaletteGroup> groups = PaintRootPort::Current().paintGroup();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Finished groups are skipped but still counted by i: if only groups 0 and 2 are
        // unfinished, positions 0 and 1 hold num 0 and 2.
        if (groups[i].drawnum < groups[i].num) {
            Data.push_back({groups[i], static_cast<int>(i)});
        }
    }
    scrolledTo = 0;
    selectedPosition = -1;
    if (!Data.empty()) {
        Select(0);
    }
    Changed();
}

void MainPalette::OnDoneColor(int num) {
    const int position = Find(num);
    if (position < 0) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "颜色组数据不对，更新颜色组数据报错");
        return;
    }
    const std::vector<PaletteGroup> groups = PaintRootPort::Current().paintGroup();
    GridItemEntry& entry = Data[static_cast<std::size_t>(position)];
    if (num >= 0 && num < static_cast<int>(groups.size())) {
        entry.groupInfo = groups[static_cast<std::size_t>(num)];
    }
    Changed();
    const PaletteGroup& g = entry.groupInfo;
    // The completed cell flies away; its clone announces the next colour at once.
    if (g.num > 0 && static_cast<float>(g.drawnum) / static_cast<float>(g.num) >= 1.0f) {
        EventManager::OnNextColor().BroadCastEvent(num);
    }
}

void MainPalette::OnNextColor(int num) {
    const int position = Find(num);
    // With a single entry left nothing is erased; the finished hook runs instead.
    if (position < 0 || Data.size() <= 1) {
        if (pictureFinished) {
            pictureFinished();
        }
        return;
    }
    // Later entries move down by one, so the same position now means the following colour.
    // Removing position 2 of three leaves two entries, 2 < 2 fails, and position 0 is selected.
    Data.erase(Data.begin() + position);
    selectedPosition = -1;
    if (PlayerDataMgr::Instance().IsOpenAutoSelect()) {
        // The cell now at the same place, or the first one when the strip ended there.
        Select(position < static_cast<int>(Data.size()) ? position : 0);
    }
    Changed();
}

void MainPalette::OnSetSelectColorToggle(int curIndex) {
    const int position = Find(curIndex);
    if (position >= 0) {
        scrolledTo = position;
        Select(position);
    }
    // Also runs when the strip has no entry for this colour, where Select was not called.
    PaintRootPort::Current().showGroup(curIndex);
    Changed();
}

int MainPalette::Find(int num) const {
    for (std::size_t i = 0; i < Data.size(); ++i) {
        if (Data[i].num == num) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MainPalette::Select(int position) {
    if (position < 0 || position >= static_cast<int>(Data.size())) {
        return;
    }
    selectedPosition = position;
    // The shared index holds the group's number, not the position in the strip.
    PathConfig::SelectColorIndex() = Data[static_cast<std::size_t>(position)].num;
    PaintRootPort::Current().showGroup(Data[static_cast<std::size_t>(position)].num);
}

void MainPalette::Changed() const {
    if (changed) {
        changed();
    }
}
