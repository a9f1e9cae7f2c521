#pragma once
// The host application's side of the bridge for hosts without a phone: answers the game's
// "WechatLogin" call with a scripted authorisation result for gameRoot.weChatLogin, shows the
// agreement text on "showAgreeDialog" (as a line of output), and counts both. No native ad
// network is offered and vibration stays a recorded no-op of the device.
// A backend: may use platform/api and the headless host's fakes.

#include <functional>
#include <string>

#include "platform/headless/Fakes.h"
#include "platform/hostbridge/HostAnswers.h"

namespace platform {

class ScriptedHostBridge {
public:
    using WechatAnswer = platform::WechatAnswer;

    // The host's calls are read from `host`; answers are queued on it. Both stay the caller's.
    explicit ScriptedHostBridge(RecordingHostActivity& host) : m_host(host) {}

    // How the next authorisations end, and the code an approval carries.
    WechatAnswer answer = WechatAnswer::Approve;
    std::string approvedCode;
    // The agreement dialog's text and where it goes (nowhere by default).
    std::string agreementText = kHostAgreementText;
    std::function<void(const std::string&)> show;

    // Answers every call the game made since the last Pump (call it once per frame).
    void Pump();

    // WechatResultMessage, kept here for the callers that know it by this name.
    static std::string ResultMessage(WechatAnswer answer, const std::string& code);

    int wechatLogins() const { return m_wechatLogins; }
    int agreeDialogs() const { return m_agreeDialogs; }

private:
    RecordingHostActivity& m_host;
    std::size_t m_seen = 0;
    int m_wechatLogins = 0;
    int m_agreeDialogs = 0;
};

}  // namespace platform
