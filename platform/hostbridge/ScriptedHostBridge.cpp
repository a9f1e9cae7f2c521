#include "platform/hostbridge/ScriptedHostBridge.h"

namespace platform {

std::string ScriptedHostBridge::ResultMessage(WechatAnswer answer, const std::string& code) {
    switch (answer) {
        case WechatAnswer::Approve:
            return "0;" + code;
        case WechatAnswer::Refuse:
            return "-1;";
        case WechatAnswer::Cancel:
            return "-2;";
        case WechatAnswer::NotInstalled:
            return "-3;";
        case WechatAnswer::Silent:
            break;
    }
    return "";
}

void ScriptedHostBridge::Pump() {
    for (; m_seen < m_host.calls.size(); ++m_seen) {
        const std::string method = m_host.calls[m_seen].method;
        if (method == "WechatLogin") {
            ++m_wechatLogins;
            const std::string message = ResultMessage(answer, approvedCode);
            if (!message.empty()) {
                m_host.Send({"gameRoot", "weChatLogin", message});
            }
        } else if (method == "showAgreeDialog") {
            ++m_agreeDialogs;
            if (show) {
                show(agreementText);
            }
        }
    }
}

}  // namespace platform
