#pragma once
// Request bodies whose members both sides must spell alike: the real-name check (JSON, with its
// MD5 "sign") and the eCPM reward confirmation form posted after a rewarded video.

#include <string>
#include <string_view>

#include "game/framework/json/Record.h"

// Members in the order the game writes them.
struct RealNameRequest {
    std::string packageName;
    std::string name;
    std::string cardNo;
    std::string shushuDistinctId;
    std::string sign;

    // MD5 (lower-case hex) of appKey + packageName + name + cardNo + shushuDistinctId.
    static std::string Sign(std::string_view appKey, std::string_view packageName,
                            std::string_view name, std::string_view cardNo,
                            std::string_view shushuDistinctId);
};
GAME_RECORD(RealNameRequest, packageName, name, cardNo, shushuDistinctId, sign)

// Form keys of the eCPM reward confirmation ("/ecpm/reward/multiple/v2" and its repetition).
// The server credits one reward per transaction id; a repeated id gets the first answer again.
struct EcpmRewardForm {
    static constexpr const char* ecpm = "ecpm";          // decimal eCPM of the video
    static constexpr const char* transId = "transId";    // the ad network's transaction id
    static constexpr const char* adSlotId = "adSlotId";  // ad unit
    static constexpr const char* adType = "adType";      // reward kind name
    static constexpr const char* adClick = "adClick";    // 1 when the video was clicked
    // The ad network's name and its signature over transId, networkName and ecpm.
    static constexpr const char* networkName = "networkName";
    static constexpr const char* sign = "sign";
};
