#pragma once
// Where the server layer's messages for the player go. Every tip is written to the log, kept
// for whoever watches (tests) and raised as OnNetTipShown; the tip panels of game/account/tips
// listen to that event and show it when the panel manager is running.

#include <string>
#include <vector>

#include "engine/core/Delegate.h"

struct NetTip {
    enum class Kind { Text, Common };
    Kind kind = Kind::Text;
    std::string text;
    int buttons = 0;         // common tips: 1 or 2
    bool closeable = true;   // common tips: whether a close button is shown
    engine::Action confirm;  // common tips: run when the player confirms (may be empty)
};

struct NetTips {
    static void ShowTextTip(const std::string& text);
    static void ShowCommonTip(const std::string& text, int buttons, bool closeable = true,
                              engine::Action confirm = {});

    // Tips shown in the current World, oldest first.
    static std::vector<NetTip>& Shown();
};
