#pragma once
// The withdrawal options of the server's option list, for the wallet, and the option being
// withdrawn. Lives for the whole run; each load of the list replaces it.

#include <optional>
#include <string>
#include <vector>

#include "game/framework/core/SingletonData.h"
#include "game/net/protocol/ServerRecords.h"

class WithdrawDataMgr : public SingletonData<WithdrawDataMgr> {
public:
    std::vector<WithdrawRecords> m_WithdrawList;
    std::optional<WithdrawRecords> m_CurCreatWithdraw;

    // Replaces the list with the one in the records text and numbers the options 1, 2, 3 in
    // order. A text that is not such a list leaves the list as it was (logged red).
    void OnInitData(const std::string& json);
    void OnCreatWithdraw(const WithdrawRecords& option) { m_CurCreatWithdraw = option; }

    const std::optional<WithdrawRecords>& CurCreatWithdraw() const { return m_CurCreatWithdraw; }
    const std::vector<WithdrawRecords>& WithdrawList() const { return m_WithdrawList; }
};
