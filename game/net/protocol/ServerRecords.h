#pragma once
// The answer records of the game API server, the RTA query and the real-name check, read from
// (and, by the sandbox backend, written to) the envelope's `records`. JSON members are named as
// the fields.

#include <string>
#include <vector>

#include "game/framework/json/Record.h"
#include "game/framework/utils/SceneList.h"

// Login and user.
struct WXCallBack {
    std::string token;
    std::string secret;
    // Set when the WeChat account of a binding already belongs to another user: the ticket
    // with which the game logs in again as that user.
    std::string refreshUid;
    std::string s1, s2, s3, s4, s5, s6;
};
GAME_RECORD(WXCallBack, token, secret, refreshUid, s1, s2, s3, s4, s5, s6)

struct UserInfoRecords {
    std::string nickname;
    std::string headImgUrl;
    std::string city;
    std::string province;
    std::string country;
    std::string sex;
    std::string invitationCode;
    std::string referrer;
    std::string openId;
    std::string id;
};
GAME_RECORD(UserInfoRecords, nickname, headImgUrl, city, province, country, sex, invitationCode,
            referrer, openId, id)

// Amounts in yuan, coins in ten-thousandths of a yuan. Money is held in double: the server writes
// exact decimals (0.3), which a float would read back as 0.30000001192092896.
struct UserAccountInfo {
    double cashWithdraw = 0;
    double cashWithdrawFreeze = 0;
    double cashTotal = 0;
    int coinTotal = 0;
    double coinFreezeYesterday = 0;
    double coinFreezeToday = 0;
    double cashWithdrawAvailable = 0;
    double coinFreezeYesterdayRmb = 0;
    double coinFreezeTodayRmb = 0;
};
GAME_RECORD(UserAccountInfo, cashWithdraw, cashWithdrawFreeze, cashTotal, coinTotal,
            coinFreezeYesterday, coinFreezeToday, cashWithdrawAvailable, coinFreezeYesterdayRmb,
            coinFreezeTodayRmb)

// The player's content records as JSON texts; the game uses the first three.
struct UserContentInfoRecords {
    std::string content1, content2, content3, content4, content5, content6, content7, content8;
};
GAME_RECORD(UserContentInfoRecords, content1, content2, content3, content4, content5, content6,
            content7, content8)

struct IndulgeStatus {
    int status = 0;
};
GAME_RECORD(IndulgeStatus, status)

struct IdentityInfo {
    int valid = 0;         // 1: the identity is valid
    std::string birthday;  // "yyyy-MM-dd"
    int adult = 0;
};
GAME_RECORD(IdentityInfo, valid, birthday, adult)

// Rewards and scenes.
struct SceneReward {
    int amount = 0;
};
GAME_RECORD(SceneReward, amount)

struct SetRedRewardV2 {
    int amount = 0;  // hundredths of a yuan
    std::string msg;
};
GAME_RECORD(SetRedRewardV2, amount, msg)

struct WithDrawalRate {
    std::string id;
};
GAME_RECORD(WithDrawalRate, id)

struct TimeEightieth {
    int times = 0;
};
GAME_RECORD(TimeEightieth, times)

// `SceneList`, the scene strategy entry, is the framework's (game/framework/utils/SceneList.h).

// Withdrawal. Amounts in yuan, held in double as the account's are.
struct WithdrawRecords {
    std::string withdrawCode;
    std::string withdrawName;
    double withdrawAmount = 0;  // yuan
    std::string withdrawConditionName;
    int dayLimit = 0;
    int lifeLimit = 0;
    int sequence = 0;  // numbered by the game on load
};
GAME_RECORD(WithdrawRecords, withdrawCode, withdrawName, withdrawAmount, withdrawConditionName,
            dayLimit, lifeLimit, sequence)

struct Record {
    std::string bizDate;
    double cashAmount = 0;  // yuan
    std::string transferStatusDesc;
    std::string remark;
    std::string dateTimes;
    std::string transferFlag;  // "0" or empty: in progress
};
GAME_RECORD(Record, bizDate, cashAmount, transferStatusDesc, remark, dateTimes, transferFlag)

struct Withdrawals {
    std::vector<Record> records;
    int size = 0;
    int current = 0;
    int pages = 0;
    int total = 0;
};
GAME_RECORD(Withdrawals, records, size, current, pages, total)

struct WithdrawPlayList {
    std::string userName;
    double cashAmount = 0;  // yuan
};
GAME_RECORD(WithdrawPlayList, userName, cashAmount)

// Reporting, risk and strategy.
struct GetTXUserName {
    std::string nickname;
    std::string getHeadImgUrl;
};
GAME_RECORD(GetTXUserName, nickname, getHeadImgUrl)

// Answer of the RTA query service (not an envelope).
struct MobDNANetData {
    std::string error;
    std::string r;
    std::vector<int> tags;
    int status = 0;

    bool Retry() const { return r == "0"; }
    bool Error() const { return !error.empty(); }
    bool Ok() const { return r != "2"; }
};
GAME_RECORD(MobDNANetData, error, r, tags, status)
