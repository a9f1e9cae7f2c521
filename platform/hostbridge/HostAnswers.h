#pragma once
// What every host application answers the game with, whatever asks the player: the
// authorisation result message for gameRoot.weChatLogin and the host's agreement text.

#include <string>

namespace platform {

// How a WeChat authorisation ends; Silent sends nothing back.
enum class WechatAnswer { Approve, Refuse, Cancel, NotInstalled, Silent };

// The message an authorisation answer sends ("0;" + code, "-1;", "-2;", "-3;"), or empty.
std::string WechatResultMessage(WechatAnswer answer, const std::string& code);

// The receiver and method the authorisation result is sent to.
inline constexpr const char* kWechatResultReceiver = "gameRoot";
inline constexpr const char* kWechatResultMethod = "weChatLogin";

// The text of the host's own agreement dialog ("showAgreeDialog").
extern const char* const kHostAgreementText;

}  // namespace platform
