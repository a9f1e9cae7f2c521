/*
 * Queues the game's host calls and answers them later with dialogs. Call only appends a method
 * name; Pump works through the names not yet handled and puts login results into an outbox, which
 * TakeMessages empties. The dialogs are two replaceable functions, with SDL message boxes as the
 * default pair.
 */
#include "platform/sdl/SdlHostBridge.h"

#include <SDL.h>

#include <cstdio>

#include "platform/egl/ThirdPartyLeaks.h"

namespace platform {

SdlHostBridge::SdlHostBridge() : SdlHostBridge(&AskWithMessageBox, &ShowWithMessageBox) {}

SdlHostBridge::SdlHostBridge(AskAuthorisation ask, ShowAgreement show)
    : m_ask(std::move(ask)), m_show(std::move(show)) {}

void SdlHostBridge::Call(const std::string& method, const std::vector<std::string>& /*args*/) {
    m_calls.push_back(method);
}

std::vector<HostMessage> SdlHostBridge::TakeMessages() {
    // Swapping with an empty list hands each message over once.
    std::vector<HostMessage> out;
    out.swap(m_outbox);
    return out;
}

void SdlHostBridge::Pump() {
    // A dialog may take a while; calls made meanwhile wait for the next Pump.
    const std::size_t end = m_calls.size();
    // m_calls is kept as the full record, so m_handled marks how far it has been worked through.
    // With 3 calls recorded and 2 handled, only index 2 is looked at.
    for (; m_handled < end; ++m_handled) {
        const std::string& method = m_calls[m_handled];
        if (method == "WechatLogin") {
            // Without an ask function the login counts as cancelled. The answer is turned into
            // text with approvedCode as it stands at this moment.
            const WechatAnswer answer = m_ask ? m_ask() : WechatAnswer::Cancel;
            const std::string message = WechatResultMessage(answer, approvedCode);
            // An empty result text means there is nothing to send, so no message is queued.
            if (!message.empty()) {
                m_outbox.push_back({kWechatResultReceiver, kWechatResultMethod, message});
            }
        } else if (method == "showAgreeDialog" && m_show) {
            m_show(agreementText);
        }
    }
}

WechatAnswer SdlHostBridge::AskWithMessageBox() {
    // The values tie the buttons to the switch below. They start at 1, so neither 0 nor the -1 of
    // a closed window matches a button.
    enum Choice { kApprove = 1, kCancel, kNotInstalled };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kApprove, "Approve"},
        {0, kNotInstalled, "WeChat not installed"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = "微信授权 - WeChat authorisation";
    box.message =
        "colorgame asks to log in with your WeChat account.\n"
        "Approve to log in as this installation's player.";
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int chosen = kCancel;
    {
        [[maybe_unused]] const ThirdPartyAllocations scope;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) {
            std::fprintf(stderr, "colorgame: no authorisation window (%s); cancelled\n",
                         SDL_GetError());
            return WechatAnswer::Cancel;
        }
    }
    switch (chosen) {
        case kApprove:
            return WechatAnswer::Approve;
        case kNotInstalled:
            return WechatAnswer::NotInstalled;
        default:
            return WechatAnswer::Cancel;  // also a window closed without a choice (-1)
    }
}

void SdlHostBridge::ShowWithMessageBox(const std::string& text) {
    [[maybe_unused]] const ThirdPartyAllocations scope;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "用户协议与隐私政策", text.c_str(),
                                 nullptr) != 0) {
        std::fprintf(stderr, "colorgame: no agreement window (%s)\n", SDL_GetError());
        // Keeps the agreement readable when no window can be shown.
        std::printf("%s\n", text.c_str());
    }
}

}  // namespace platform
