/*
 * Fills in EnumNameTable for the enumerations of GlobalEnum.h, which is what lets the generic
 * lookups in EnumName.h accept them. Each use of the macro turns one member list into two parallel
 * arrays, values and names, that are searched from the front. A misspelt member fails to compile,
 * but one left out does not: EnumName then returns empty text for it and the parse functions
 * return nullopt. Table order is also the order in which EnumValues hands out the members.
 */
#pragma once
// Name tables of the shared enumerations, for EnumName / EnumParse.

#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnum.h"

// The specialisations have to stand at global scope, where the template is declared, and be seen
// before a lookup uses the type. Include this header, not just GlobalEnum.h, wherever names are
// needed.
GAME_ENUM_NAMES(GlobalEnum::UserType, A, B);
GAME_ENUM_NAMES(GlobalEnum::BoundaryType, Left, Right, Top, Bottom);
GAME_ENUM_NAMES(GlobalEnum::DebugColor, Normal, Red, Yellow, Green);
GAME_ENUM_NAMES(GlobalEnum::Layer, Default, UI2D, DisUI);
GAME_ENUM_NAMES(GlobalEnum::CanvasType, UI2D, DisUI);
GAME_ENUM_NAMES(GlobalEnum::EntityLayer, None, Default, Mask, Effect, UI, TopUI);
GAME_ENUM_NAMES(GlobalEnum::SpriteAtlasName, Item);
GAME_ENUM_NAMES(GlobalEnum::GameAudioTye, Effect, BGM);
// A list may span several lines: stringising reduces each break to a space, and SplitNames trims
// it off each name.
GAME_ENUM_NAMES(GlobalEnum::AdsCallBackType, INIT_SUCCEED, INIT_FAIL, SPLASH_REQUEST, SPLASH_LOADED,
                SPLASH_FAILED, SPLASH_IMPRESSION, BANNER_IM, BANNER_FAILED, BANNER_CLICK,
                INTERSTITIAL_REQUESTING, INTERSTITIAL_LOADED, INTERSTITIAL_FAILED,
                INTERSTITIAL_OPEN, INTERSTITIAL_CLICK, INTERSTITIAL_CLOSE, INTERSPAGE_LOADED,
                INTERSPAGE_FAILED, INTERSPAGE_OPEN, INTERSPAGE_CLICK, INTERSPAGE_CLOSE,
                REWARD_REQUESTING, REWARD_LOADED, REWARD_FAILED, REWARD_OPEN, REWARD_PLAY_ERROR,
                REWARD_CLICK, REWARD_CLOSE, REWARD_COMPLETE, NATIVE_LOADED, NATIVE_FAILED,
                NATIVE_OPEN, NATIVE_CLICK, NATIVE_CLOSE, REWARD_CHEATING_USER);
GAME_ENUM_NAMES(GlobalEnum::AdsType, None, PassLevel, PassLevelGetTips, Lucky, Task, Daily, Achieve,
                Turntable, Bubble, PassLevelNotRed, GoodLucky, Happiness, autoColor, PopRedPacket,
                DailyDividends, OnClickNum);
GAME_ENUM_NAMES(GlobalEnum::OnlyOnceKey, day2Retention, firstLoginTime, firstStartApp,
                uploadChannel, levelX, ltvXX, ltvYY, logTimeX, ltvA, ltvB, ltvC, ltvD, ltvE, ltvF,
                ltvG, ltv12, firstReach);
// Bare member names work because each table struct brings in its own enumeration; WeChat here and
// WeChat in the next table do not clash.
GAME_ENUM_NAMES(GlobalEnum::LoginPanelState, WeChat, OnCheck, Loading);
GAME_ENUM_NAMES(GlobalEnum::DailyItemType, WeChat, RedPacket, CanSignIn, CanNoSignIn, CheckedIn);
GAME_ENUM_NAMES(GlobalEnum::TaskItemState, Get, GoTo, Received);
GAME_ENUM_NAMES(GlobalEnum::TaskDividendsItemState, Get, GoTo, Received);
GAME_ENUM_NAMES(GlobalEnum::PurseItemState, None, NotMoney, NotTimes);
GAME_ENUM_NAMES(GlobalEnum::AuditVerificationType, RealName, ExitGame, AgeAppropriateTips);
GAME_ENUM_NAMES(GlobalEnum::WithdrawTipsState, None, Almost, Withdraw);
GAME_ENUM_NAMES(GlobalEnum::MaskType, Circle, Rect);
// Lookups compare values and do not index by them. Click has the value 1 but sits at index 0, and
// still yields "Click".
GAME_ENUM_NAMES(GlobalEnum::GuideClickType, Click, Drag, FullScreenClick);
// These spellings decide the stored text, since AppEndPosText lowers the names found here.
GAME_ENUM_NAMES(GlobalEnum::AppEndPos, Home, Withdraw, Withdraw_record, Setting, Signin, Newuser,
                Level_failed, Level_packet, Level_packet_get, Bubble_packet, Bubble_packet_get,
                Fifth_packet, Fifth_packet_get, Lucky_packet, Lucky_packet_get, Daily_task,
                Achievement_task, Daily_task_packet, Daily_task_packet_get, Achievement_task_packet,
                Achievement_task_packet_get, Checkin, Checkin_packet, Checkin_packet_get, Turntable,
                Turntable_packet_get, Piggy, Buff, Reward, Interstitial, Update, Level, Pop,
                GoodLucky, Happiness);
GAME_ENUM_NAMES(GlobalEnum::AttributionType, attribution_organic, attribution_null,
                attribution_non_organic);
GAME_ENUM_NAMES(GlobalEnum::UserRiskLevel, High, Medium, Low, Normal);
GAME_ENUM_NAMES(GlobalEnum::DelatTipsStyle, Style1, Style2);
GAME_ENUM_NAMES(GlobalEnum::MainItemState, Normal, HasProgress, Complete);
// The names are lower case in the enumeration itself, so EnumName already gives "sr" or "ssr"
// without EnumLowerName.
GAME_ENUM_NAMES(GlobalEnum::MainItemLevelType, normal, sr, ssr);
GAME_ENUM_NAMES(GlobalEnum::AtlasFolder, Item);
GAME_ENUM_NAMES(GlobalEnum::MainState, OnEmpty, OnSelect, OnLevel);
GAME_ENUM_NAMES(GlobalEnum::PicSence, Main, Game, Mine);
GAME_ENUM_NAMES(GlobalEnum::UserTags, forbid_login, limit_ad_times, shielding_users,
                forbid_withdraw);
GAME_ENUM_NAMES(GlobalEnum::ReYunEvent, event_1, event_2, event_3, event_4, event_5, event_6,
                event_7, event_8, event_9, event_10, event_11, event_12);
GAME_ENUM_NAMES(LoadType, Resource, AssetBundle);
GAME_ENUM_NAMES(AssetType, AudioClip, TextAsset, Template, Sprite, Atlas, Jvg, Texture);

// End positions are stored as the lower-case member name.
inline std::string AppEndPosText(GlobalEnum::AppEndPos pos) {
    // Level_failed gives "level_failed"; a value missing from the table gives an empty string. To
    // read the text back use EnumParseIgnoreCase, because EnumParse compares case and would not
    // match.
    return EnumLowerName(pos);
}
