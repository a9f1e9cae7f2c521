/*
 * Compile-time limits, delays, factors and text keys, grouped in a struct that needs no instance;
 * the numbers are constexpr, so they also serve in constant expressions.
 */
#pragma once
// Fixed game constants.

#include <string>

struct GameConfig {
    // A multiplier, not a divisor: a whole number times this gives hundredths, so 250 becomes
    // about 2.5.
    static constexpr float I2F_FACTOR = 0.01f;
    static constexpr int Half = 30;
    static constexpr int TwelveH = 720;
    static constexpr int HourToSecond = 86400;
    // The strings are inline statics rather than constexpr, so the header can hold their
    // definitions and all sources including it share one object.
    static inline const std::string DeffaultLang = "zh";
    static inline const std::string ChannelName = "CHANNEL_NAME";
    static inline const std::string DateFormat = "yyyy-MM-dd HH:mm:ss";
    static constexpr float ShowCloseBtnTime = 2.0f;
    static constexpr float OnlineRedTime = 10.0f;
    static constexpr int ShowInterstitialLevel = 2;
    static constexpr int ShowInterLevel = 3;
    // Yuan to the coupons shown to the player.
    static constexpr float RedToGoldRote = 10000.0f;
    static constexpr int NetTimeOut = 30;
    static constexpr int RuleWithdrawNum = 1;
    static inline const std::string AllItemSaveType = "All_Item";
    static inline const std::string DailyItemSaveType = "All_Item_Daily";
    static constexpr int MaxSize = 15;
    static constexpr float MaxPro = 100.0f;
    static constexpr float MagicPaintTime = 2.0f;
    static constexpr float MagicPaintDelay = 0.2f;
    static constexpr int BubbleCountDown = 6;
    static constexpr int BubbleMaxCount = 3;
    static constexpr int RewardPopNum = 4;
    static constexpr int BoxMax = 375;
    static constexpr bool FreeColoring = true;
};
