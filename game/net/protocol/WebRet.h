#pragma once
// The answer envelope shared by the game API server, the coloring resource service and the
// real-name check service, the result codes both sides agree on, and the header names of the
// signed exchange.

#include <string>

#include <nlohmann/json.hpp>

#include "game/framework/json/Record.h"

struct webRet {
    int code = 0;
    std::string msg;
    // The payload; each endpoint reads it into its own record type.
    nlohmann::json records;

    bool ok() const;
};
GAME_RECORD(webRet, code, msg, records)

struct WebCode {
    static constexpr int Success = 6000;
    // Set by the transport itself when a request failed below the envelope level.
    static constexpr int TransportFailure = 404;
    // Login refusals the game shows with their own tips.
    static constexpr int WeChatBoundToOtherDevice = 7001;
    static constexpr int WeChatLoginFailed = 8001;
    static constexpr int DeviceBoundToOtherWeChat = 9001;
};

// The `msg` texts of a refused withdraw-all request.
struct WithdrawRefusal {
    static constexpr const char* dailyTimes = "daily_withdraw_all_times";
    static constexpr const char* lowLimit = "once_withdrawable_low_limit";
    static constexpr const char* dailySum = "daily_user_withdraw_sum";
};

struct NetHeader {
    // Request headers of a signed call.
    static constexpr const char* timestamp = "ts";
    static constexpr const char* nonce = "nc";
    static constexpr const char* signature = "sg";
    static constexpr const char* authorization = "Authorization";
    static constexpr const char* bearerPrefix = "Bearer ";
    // Response headers: the rotated bearer token, the signing key pieces, the server clock.
    static constexpr const char* token = "tk";
    static constexpr const char* signingKey = "st";
    static constexpr const char* date = "Date";
};
