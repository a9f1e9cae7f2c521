#pragma once
// The two server calls of the history and the slider check, kept in one place so a test (or
// a host without a server) can see what the panels would send. By default they go to
// NetworkManager.

#include <functional>
#include <string>

struct WithdrawServerCalls {
    std::function<void(int page, int size)> GetWithdrawalsRecord;
    std::function<void(const std::string& value)> CheckCaptchaValue;

    static WithdrawServerCalls& Current();
    // Back to NetworkManager.
    static void Reset();
};
