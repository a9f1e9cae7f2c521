/*
 * Walks the recorded calls from where the last Pump stopped, so each is handled once; this needs
 * the call list to only grow. Other methods are skipped.
 */
#include "platform/hostbridge/ScriptedHostBridge.h"

namespace platform {

std::string ScriptedHostBridge::ResultMessage(WechatAnswer answer, const std::string& code) {
    return WechatResultMessage(answer, code);
}

void ScriptedHostBridge::Pump() {
    for (; m_seen < m_host.calls.size(); ++m_seen) {
        // A copy, so the name stays valid should answering add to the list.
        const std::string method = m_host.calls[m_seen].method;
        if (method == "WechatLogin") {
            ++m_wechatLogins;
            const std::string message = ResultMessage(answer, approvedCode);
            if (!message.empty()) {
                m_host.Send({kWechatResultReceiver, kWechatResultMethod, message});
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
