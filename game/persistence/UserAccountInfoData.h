#pragma once
// Read-only copy of the account balance from the server; reward handlers add credited amounts to
// the withdrawable balance locally until the next refresh replaces the record.

#include "game/net/protocol/ServerRecords.h"

class UserAccountInfoData {
public:
    // Withdrawable balance in yuan.
    double& userAmount() { return m_UserAccountInfo.cashWithdrawAvailable; }
    double userAmount() const { return m_UserAccountInfo.cashWithdrawAvailable; }
    int userCoinsNum() const { return m_UserAccountInfo.coinTotal; }
    float userYestodayPiggyNum() const { return m_UserAccountInfo.coinFreezeYesterday; }
    float userTodayPiggyNum() const { return m_UserAccountInfo.coinFreezeToday; }
    const UserAccountInfo& GetAccountInfo() const { return m_UserAccountInfo; }

    void OnChangeUserAccount(const UserAccountInfo& record) { m_UserAccountInfo = record; }

private:
    UserAccountInfo m_UserAccountInfo;
};
