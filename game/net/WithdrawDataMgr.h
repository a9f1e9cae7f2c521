#pragma once
// The withdrawal options of the server's option list, for the wallet, and the option being
// withdrawn. Lives for the whole run; each load of the list replaces it.
// It also keeps the idempotency keys of the withdrawal requests: a withdrawal whose answer never
// arrived is sent again with its first key, so that the server pays it once; any other
// withdrawal gets a new key.

#include <optional>
#include <set>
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

    // The key of a withdrawal request for `what` (path and code): the pending key when the
    // last request for the same withdrawal got no answer, otherwise a new one, kept pending
    // until its answer arrives.
    std::string RequestIdFor(const std::string& what);
    // An answer for the key arrived. False when one arrived already (a repeat answered with the
    // first answer again), which the caller then ignores.
    bool OnWithdrawAnswered(const std::string& requestId);
    // The key waiting for an answer; "" when none.
    const std::string& PendingRequestId() const { return m_pendingRequestId; }

private:
    std::string m_pendingWhat;
    std::string m_pendingRequestId;
    std::set<std::string> m_answeredRequestIds;
};
