/*
 * Holds the compile-time strings that identify panels, plus one array for code that must walk
 * them. A string passed to a UIBasePanel travels through its constructor to PanelViewLoader, which
 * finds the template by it, and then becomes the view root's name. The text therefore has to match
 * the template's file name.
 */
#pragma once
// The panel names: each constant's value is its own name, which is also the panel's class
// name, its view template's address and its view root's name.

#include <string_view>

// Adding a panel takes two edits here, the constant and its entry in All, since nothing ties the
// two together at compile time. A constant left out of All still works by name but is missed by
// loops over the array. The constants must stand above All, because a static member's initialiser
// can only use members already declared.
struct UIConst {
    // A string_view does not convert implicitly to std::string, so passing a constant to
    // UIBasePanel or PanelViewLoader::Load needs std::string(UIConst::UiMainPanel). The views
    // refer to string literals, which live as long as the program.
    static constexpr std::string_view UiMainPanel = "UiMainPanel";
    static constexpr std::string_view IdiomGamePanel = "IdiomGamePanel";
    static constexpr std::string_view GameBtnPanel = "GameBtnPanel";
    static constexpr std::string_view TextTipsPanel = "TextTipsPanel";
    static constexpr std::string_view SettingPanel = "SettingPanel";
    // For example, a panel constructed with "LoginPanel" loads assets/ui/LoginPanel.json by
    // default and gets a view root named LoginPanel.
    static constexpr std::string_view LoginPanel = "LoginPanel";
    static constexpr std::string_view RedPacketPanel = "RedPacketPanel";
    static constexpr std::string_view DailyPanel = "DailyPanel";
    static constexpr std::string_view TaskPanel = "TaskPanel";
    static constexpr std::string_view PiggyBankPanel = "PiggyBankPanel";
    static constexpr std::string_view CommonTipsPanel = "CommonTipsPanel";
    static constexpr std::string_view BindWechatPanel = "BindWechatPanel";
    static constexpr std::string_view WithdrawalNoticePanel = "WithdrawalNoticePanel";
    static constexpr std::string_view WithdrawalRecordPanel = "WithdrawalRecordPanel";
    static constexpr std::string_view MyPursePanel = "MyPursePanel";
    static constexpr std::string_view WeChatVerificationPanel = "WeChatVerificationPanel";
    // The identifier and the string share this spelling; changing the string alone would make the
    // loader look for a different file.
    static constexpr std::string_view UpdataPanel = "UpdataPanel";
    static constexpr std::string_view CertificationPanel = "CertificationPanel";
    static constexpr std::string_view DelayTipsPanel = "DelayTipsPanel";
    static constexpr std::string_view MoreAppPanel = "MoreAppPanel";
    static constexpr std::string_view AccountPanel = "AccountPanel";
    static constexpr std::string_view MinePanel = "MinePanel";
    static constexpr std::string_view GuidePanel = "GuidePanel";
    static constexpr std::string_view PicShowPanel = "PicShowPanel";
    static constexpr std::string_view LoadingPanel = "LoadingPanel";
    static constexpr std::string_view GetPropsPanel = "GetPropsPanel";
    static constexpr std::string_view PermissionPanel = "PermissionPanel";
    static constexpr std::string_view TipsVideoPanel = "TipsVideoPanel";
    static constexpr std::string_view WeiXinWithdrawalPanel = "WeiXinWithdrawalPanel";
    // Last of the thirty names; a new one added below it belongs at the end of All too, which
    // keeps the array in declaration order.
    static constexpr std::string_view DailyDividendsPanel = "DailyDividendsPanel";

    // Every name above, in order.
    static constexpr std::string_view All[] = {UiMainPanel,
                                               IdiomGamePanel,
                                               GameBtnPanel,
                                               TextTipsPanel,
                                               SettingPanel,
                                               LoginPanel,
                                               RedPacketPanel,
                                               DailyPanel,
                                               TaskPanel,
                                               PiggyBankPanel,
                                               CommonTipsPanel,
                                               BindWechatPanel,
                                               WithdrawalNoticePanel,
                                               WithdrawalRecordPanel,
                                               MyPursePanel,
                                               WeChatVerificationPanel,
                                               UpdataPanel,
                                               CertificationPanel,
                                               DelayTipsPanel,
                                               MoreAppPanel,
                                               AccountPanel,
                                               MinePanel,
                                               GuidePanel,
                                               PicShowPanel,
                                               LoadingPanel,
                                               GetPropsPanel,
                                               PermissionPanel,
                                               TipsVideoPanel,
                                               WeiXinWithdrawalPanel,
                                               DailyDividendsPanel};
};
