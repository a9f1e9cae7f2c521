#include "game/net/WithdrawDataMgr.h"

#include <exception>

#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"

void WithdrawDataMgr::OnInitData(const std::string& json) {
    std::vector<WithdrawRecords> list;
    try {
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
