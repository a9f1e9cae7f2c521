/*
 * Turns a user level into what the wallet's table and next-level card show, by scanning the
 * ascending thresholds.
 */
#include "game/economy/wallet/WalletLevels.h"

#include "game/economy/wallet/TextItem.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Tools.h"

namespace wallet {

int CurrentRow(int userLevel) {
    int row = 0;
    for (const int threshold : _level) {
        if (userLevel >= threshold) {
            ++row;
        }
    }
    return row;
}

std::string RowText(int row, bool current) {
    // Valid rows are 0 to 5; at() throws std::out_of_range on the 6 that CurrentRow gives from
    // level 40.
    const std::string range = strings1.at(static_cast<std::size_t>(row));
    return current ? Format("<color=#BB515B>{0}级{1}</color>", range, TextItem::NowText)
                   : Format("<color=#643630>{0}级</color>", range);
}

NextLevel NextLevelOf(int userLevel) {
    NextLevel next;
    next.ratio = ratioArr.front();
    for (std::size_t i = 0; i < _level.size(); ++i) {
        if (_level[i] > userLevel) {
            // Level 10 stops at i = 2: threshold 13, ratioArr[3] "1.6", three levels to go.
            next.threshold = _level[i];
            // The last threshold opens no further range: its own ratio stays the best one.
            next.ratio = ratioArr[i + 1 < ratioArr.size() ? i + 1 : i];
            break;
        }
    }
    next.levelsToGo = next.threshold - userLevel;
    return next;
}

}  // namespace wallet
