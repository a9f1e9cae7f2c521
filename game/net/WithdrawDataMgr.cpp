/*
 * Holds the withdrawal options read from JSON and the keys that make a withdrawal request
 * repeatable. A sender takes its key from RequestIdFor, and the answer's handler gives it back to
 * OnWithdrawAnswered, which tells a first answer from a repeat. One key is pending at a time.
 */
#include "game/net/WithdrawDataMgr.h"
#include "platform/api/JsonDepth.h"

#include <exception>
#include <random>

#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"

namespace {

std::string RandomHex(int length) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += "0123456789abcdef"[nibble(generator)];
    }
    return text;
}

}  // namespace

// The list is replaced after the whole text has been read, so a bad text leaves the earlier
// options in place.
void WithdrawDataMgr::OnInitData(const std::string& json) {
    std::vector<WithdrawRecords> list;
    try {
        if (!platform::JsonNestingWithin(json)) {
            throw std::runtime_error("JSON nested too deep");
        }
        list = ServerRecordFromJson<std::vector<WithdrawRecords>>(nlohmann::json::parse(json));
    } catch (const std::exception& e) {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     std::string("withdrawal options do not read: ") + e.what());
        return;
    }
    int sequence = 0;
    for (WithdrawRecords& option : list) {
        option.sequence = ++sequence;
    }
    m_WithdrawList = std::move(list);
}

std::string WithdrawDataMgr::RequestIdFor(const std::string& what) {
    if (m_pendingRequestId.empty() || m_pendingWhat != what) {
        m_pendingWhat = what;
        m_pendingRequestId = "wd" + RandomHex(30);
    }
    return m_pendingRequestId;
}

bool WithdrawDataMgr::OnWithdrawAnswered(const std::string& requestId) {
    // A late answer to an older key must not clear the key now pending.
    if (requestId == m_pendingRequestId) {
        m_pendingRequestId.clear();
        m_pendingWhat.clear();
    }
    return m_answeredRequestIds.insert(requestId).second;
}
