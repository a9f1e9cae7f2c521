/*
 * Gives each set of kinds and states its own scoped type, so members with the same name, such as
 * None or Default, stay apart and nothing turns into an int without a cast. The numbers are
 * written out, which keeps a value fixed when lines are moved. The text forms come from the
 * separate tables in GlobalEnumNames.h, so a new or renamed member has to be changed there as
 * well. A rename also changes the text, and with it what earlier stored text can be matched to.
 */
#pragma once
// The shared vocabulary of the game: every enumeration lives nested in GlobalEnum, plus the two
// top-level enumerations of the asset loader. Member names double as text in a few places
// (ad purposes, end positions, picture paths); EnumNames.h turns them into text and back.

struct GlobalEnum {
    enum class UserType { A = 0, B = 1 };

    enum class BoundaryType { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    enum class DebugColor { Normal = 0, Red = 1, Yellow = 2, Green = 3 };

    enum class Layer { Default = 0, UI2D = 1, DisUI = 2 };

    // The numbers differ from those of Layer: UI2D is 0 here and 1 there, so convert between the
    // two by name and not by casting the number.
    enum class CanvasType { UI2D = 0, DisUI = 1 };

    // Default is 1 here because None takes 0, while Layer has Default at 0; a cast between the two
    // would shift the meaning.
    enum class EntityLayer { None = 0, Default = 1, Mask = 2, Effect = 3, UI = 4, TopUI = 5 };

    enum class SpriteAtlasName { Item = 0 };

    enum class GameAudioTye { Effect = 0, BGM = 1 };

    // The numbers run in blocks by prefix, with one exception: REWARD_CHEATING_USER is 33, behind
    // the NATIVE block. A range test from REWARD_REQUESTING (20) to REWARD_COMPLETE (27) therefore
    // misses it.
    enum class AdsCallBackType {
        INIT_SUCCEED = 0,
        INIT_FAIL = 1,
        SPLASH_REQUEST = 2,
        SPLASH_LOADED = 3,
        SPLASH_FAILED = 4,
        SPLASH_IMPRESSION = 5,
        BANNER_IM = 6,
        BANNER_FAILED = 7,
        BANNER_CLICK = 8,
        INTERSTITIAL_REQUESTING = 9,
        INTERSTITIAL_LOADED = 10,
        INTERSTITIAL_FAILED = 11,
        INTERSTITIAL_OPEN = 12,
        INTERSTITIAL_CLICK = 13,
        INTERSTITIAL_CLOSE = 14,
        INTERSPAGE_LOADED = 15,
        INTERSPAGE_FAILED = 16,
        INTERSPAGE_OPEN = 17,
        INTERSPAGE_CLICK = 18,
        INTERSPAGE_CLOSE = 19,
        REWARD_REQUESTING = 20,
        REWARD_LOADED = 21,
        REWARD_FAILED = 22,
        REWARD_OPEN = 23,
        REWARD_PLAY_ERROR = 24,
        REWARD_CLICK = 25,
        REWARD_CLOSE = 26,
        REWARD_COMPLETE = 27,
        NATIVE_LOADED = 28,
        NATIVE_FAILED = 29,
        NATIVE_OPEN = 30,
        NATIVE_CLICK = 31,
        NATIVE_CLOSE = 32,
        REWARD_CHEATING_USER = 33,
    };

    // Purpose of a rewarded video; the ad bridge parses the name from text.
    enum class AdsType {
        // PathConfigValues::adType starts with this value, so it stands for no purpose chosen yet.
        None = 0,
        PassLevel = 1,
        PassLevelGetTips = 2,
        Lucky = 3,
        Task = 4,
        Daily = 5,
        Achieve = 6,
        Turntable = 7,
        Bubble = 8,
        PassLevelNotRed = 9,
        GoodLucky = 10,
        Happiness = 11,
        // The lower-case first letter is part of the text form: EnumParse finds "autoColor" but
        // returns nullopt for "AutoColor".
        autoColor = 12,
        PopRedPacket = 13,
        DailyDividends = 14,
        OnClickNum = 15,
    };

    enum class OnlyOnceKey {
        day2Retention = 0,
        firstLoginTime = 1,
        firstStartApp = 2,
        uploadChannel = 3,
        levelX = 4,
        ltvXX = 5,
        ltvYY = 6,
        logTimeX = 7,
        ltvA = 8,
        ltvB = 9,
        ltvC = 10,
        ltvD = 11,
        ltvE = 12,
        ltvF = 13,
        ltvG = 14,
        // The digits in the name are not the value: ltv12 is 15.
        ltv12 = 15,
        firstReach = 16,
    };

    enum class LoginPanelState { WeChat = 0, OnCheck = 1, Loading = 2 };

    enum class DailyItemType {
        WeChat = 0,
        RedPacket = 1,
        CanSignIn = 2,
        CanNoSignIn = 3,
        CheckedIn = 4
    };

    enum class TaskItemState { Get = 0, GoTo = 1, Received = 2 };

    // Has the same members and numbers as TaskItemState but is a type of its own, so a value of
    // one is not accepted where the other is expected.
    enum class TaskDividendsItemState { Get = 0, GoTo = 1, Received = 2 };

    enum class PurseItemState { None = 0, NotMoney = 1, NotTimes = 2 };

    enum class AuditVerificationType { RealName = 0, ExitGame = 1, AgeAppropriateTips = 2 };

    enum class WithdrawTipsState { None = 0, Almost = 1, Withdraw = 2 };

    enum class MaskType { Circle = 0, Rect = 1 };

    // Starts at 1, so a zero-initialised value is no member and EnumName returns empty text for
    // it.
    enum class GuideClickType { Click = 1, Drag = 2, FullScreenClick = 3 };

    // End positions; stored as the lower-case member name (see AppEndPosText).
    enum class AppEndPos {
        // Underscores survive lowering but capitals leave no trace: Level_packet_get becomes
        // "level_packet_get", while GoodLucky becomes "goodlucky". Two members that differ only in
        // case would share one stored form.
        Home = 0,
        Withdraw = 1,
        Withdraw_record = 2,
        Setting = 3,
        Signin = 4,
        Newuser = 5,
        Level_failed = 6,
        Level_packet = 7,
        Level_packet_get = 8,
        Bubble_packet = 9,
        Bubble_packet_get = 10,
        Fifth_packet = 11,
        Fifth_packet_get = 12,
        Lucky_packet = 13,
        Lucky_packet_get = 14,
        Daily_task = 15,
        Achievement_task = 16,
        Daily_task_packet = 17,
        Daily_task_packet_get = 18,
        Achievement_task_packet = 19,
        Achievement_task_packet_get = 20,
        Checkin = 21,
        Checkin_packet = 22,
        Checkin_packet_get = 23,
        Turntable = 24,
        Turntable_packet_get = 25,
        Piggy = 26,
        Buff = 27,
        Reward = 28,
        Interstitial = 29,
        Update = 30,
        Level = 31,
        Pop = 32,
        GoodLucky = 33,
        Happiness = 34,
    };

    // Zero is attribution_organic, not attribution_null, so a zero-initialised value already reads
    // as organic.
    enum class AttributionType {
        attribution_organic = 0,
        attribution_null = 1,
        attribution_non_organic = 2,
    };

    // The numbers fall as the risk rises: High is 0 and Normal is 3. A comparison such as level <=
    // Medium therefore selects High and Medium.
    enum class UserRiskLevel { High = 0, Medium = 1, Low = 2, Normal = 3 };

    enum class DelatTipsStyle { Style1 = 0, Style2 = 1 };

    enum class MainItemState { Normal = 0, HasProgress = 1, Complete = 2 };

    // Rarity of a catalogue picture; the name is part of picture paths.
    enum class MainItemLevelType { normal = 0, sr = 1, ssr = 2 };

    // The name is the folder part of picture paths.
    enum class AtlasFolder { Item = 0 };

    enum class MainState { OnEmpty = 0, OnSelect = 1, OnLevel = 2 };

    enum class PicSence { Main = 0, Game = 1, Mine = 2 };

    // Consecutive numbers, not bit masks: forbid_login is 0 and forbid_withdraw is 3, so combining
    // tags with a bitwise or would lose or confuse them.
    enum class UserTags {
        forbid_login = 0,
        limit_ad_times = 1,
        shielding_users = 2,
        forbid_withdraw = 3,
    };

    // Each value is one less than the number in its name: event_1 is 0 and event_12 is 11. Go
    // through the name when the number in it is wanted.
    enum class ReYunEvent {
        event_1 = 0,
        event_2 = 1,
        event_3 = 2,
        event_4 = 3,
        event_5 = 4,
        event_6 = 5,
        event_7 = 6,
        event_8 = 7,
        event_9 = 8,
        event_10 = 9,
        event_11 = 10,
        event_12 = 11,
    };
};

// Asset loader enumerations.
enum class LoadType { Resource = 0, AssetBundle = 1 };

// Like LoadType it stands outside GlobalEnum, so it is written without that prefix, in its name
// table too.
enum class AssetType {
    AudioClip = 0,
    TextAsset = 1,
    Template = 2,
    Sprite = 3,
    Atlas = 4,
    Jvg = 5,
    Texture = 6,
};
