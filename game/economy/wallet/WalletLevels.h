#pragma once
// The wallet's fixed level table: six level ranges, the level at which each next range starts
// and the withdrawal ratio text of each range, and what the table and the next-level card
// show for a user level.

#include <array>
#include <string>

namespace wallet {

inline constexpr std::array<const char*, 6> strings1 = {"1~3",   "4~8",   "9~12",
                                                        "13~16", "17~28", "29~40"};
inline constexpr std::array<int, 6> _level = {4, 9, 13, 17, 29, 40};
inline constexpr std::array<const char*, 6> ratioArr = {"1", "1.2", "1.4", "1.6", "30", "120"};

// The row of the table a user level falls in: the number of thresholds it has reached; 6 (no
// row) from level 40 on.
int CurrentRow(int userLevel);
// One row's rich text, marked "（当前）" when it is the current row.
std::string RowText(int row, bool current);

struct NextLevel {
    int threshold = 0;   // the next threshold above the level; 0 past the last one
    std::string ratio;   // the ratio text of the range that threshold opens
    int levelsToGo = 0;  // threshold - level
};
NextLevel NextLevelOf(int userLevel);

}  // namespace wallet
