#pragma once
// The desktop host application's side of the bridge. The game's calls return at once; between
// frames Pump asks the player: "WechatLogin" opens a small authorisation window (approve,
// cancel, or answer as if WeChat were not installed) whose result goes to gameRoot.weChatLogin
// in the next frame, "showAgreeDialog" shows the host's agreement text. Other calls (this host
// has no native ads) are only recorded.

#include <functional>
#include <string>
#include <vector>

#include "platform/api/HostActivity.h"
#include "platform/hostbridge/HostAnswers.h"

namespace platform {

class SdlHostBridge final : public HostActivity {
public:
    // Asks the player how the authorisation ends; blocks until they chose.
    using AskAuthorisation = std::function<WechatAnswer()>;
    // Shows the agreement text; blocks until the player closed it.
    using ShowAgreement = std::function<void(const std::string&)>;

    // SDL message boxes.
    SdlHostBridge();
    // Other dialogs (tests, hosts with their own windows).
    SdlHostBridge(AskAuthorisation ask, ShowAgreement show);

    // The code an approval carries: the installation's sandbox account.
    std::string approvedCode;
    std::string agreementText = kHostAgreementText;

    void Call(const std::string& method, const std::vector<std::string>& args) override;
    std::vector<HostMessage> TakeMessages() override;

    // Handles the calls made since the last Pump, on the main thread between frames.
    void Pump();

    // Every method the game called, in order.
    const std::vector<std::string>& calls() const { return m_calls; }

    // The SDL dialogs behind the default constructor. A message box that cannot be shown
    // counts as a cancelled authorisation; the agreement then goes to standard output.
    static WechatAnswer AskWithMessageBox();
    static void ShowWithMessageBox(const std::string& text);

private:
    AskAuthorisation m_ask;
    ShowAgreement m_show;
    std::vector<std::string> m_calls;
    std::size_t m_handled = 0;
    std::vector<HostMessage> m_outbox;
};

}  // namespace platform
