#pragma once
// Where the server layer's messages for the player go: the text tip panel and the common tip
// panel, when the panel manager is running (never made from here). Every tip is also written
// to the log and kept for whoever watches (tests).

#include <string>
#include <vector>

struct NetTip {
    enum class Kind { Text, Common };
    Kind kind = Kind::Text;
    std::string text;
    int buttons = 0;        // common tips: 1 or 2
    bool closeable = true;  // common tips: whether a close button is shown
};

struct NetTips {
    static void ShowTextTip(const std::string& text);
    static void ShowCommonTip(const std::string& text, int buttons, bool closeable = true);

    // Tips shown in the current World, oldest first.
    static std::vector<NetTip>& Shown();
};
