/*
 * Holds the two calls in one shared, replaceable object whose defaults forward to NetworkManager.
 */
#include "game/economy/withdraw/WithdrawServerCalls.h"

#include "game/net/NetworkManager.h"

namespace {

WithdrawServerCalls ToNetwork() {
    WithdrawServerCalls calls;
    calls.GetWithdrawalsRecord = [](int page, int size) {
        NetworkManager::Instance().GetWithdrawalsRecord(page, size);
    };
    calls.CheckCaptchaValue = [](const std::string& value) {
        NetworkManager::Instance().CheckCaptchaValue(value);
    };
    return calls;
}

}  // namespace

WithdrawServerCalls& WithdrawServerCalls::Current() {
    static WithdrawServerCalls calls = ToNetwork();
    return calls;
}

void WithdrawServerCalls::Reset() {
    // Assigns into the same object, so references from Current() stay valid and a replaced call is
    // dropped.
    Current() = ToNetwork();
}
