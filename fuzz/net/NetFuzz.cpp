// Fuzzes what the game reads from its servers. The first byte picks the reader, the rest is the
// answer body or header value:
//   0      an envelope, whose `records` then go through every record reader as the game's
//          answer handlers read them
//   1..14  one record kind read straight from the text (the RTA answer is not an envelope; the
//          others are there so mutations reach each reader without the envelope around it)
//   15     the signing key header ("st"), 16 the "Date" header
// The record readers may refuse with an exception (the game catches std::exception around
// them); the header readers may not throw at all.
// Content records that read must also read back from their own saved form, strictly, as the
// save files do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/QuietWorld.h"
#include "game/framework/utils/DateTime.h"
#include "game/framework/utils/SceneList.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/net/protocol/NetProtocol.h"
#include "game/persistence/UserGameContentOne.h"
#include "game/persistence/UserGameContentThree.h"
#include "game/persistence/UserGameContentTwo.h"

namespace {

// A server copy that reads must survive the trip through the local save.
template <typename T>
void CheckSavedCopy(const T& value) {
    const std::string saved = RecordToText(value);
    try {
        RecordFromText<T>(saved);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saved copy does not read back: %s\n%s\n", e.what(), saved.c_str());
        std::abort();
    }
}

template <typename T, bool saved = false>
void ReadText(std::string_view text) {
    try {
        const T value = ServerRecordFromText<T>(text);
        if constexpr (saved) {
            CheckSavedCopy(value);
        }
    } catch (const std::exception&) {
    }
}

template <typename T>
void ReadJson(const nlohmann::json& records) {
    try {
        RecordFromJson<T>(records, ServerReading());
    } catch (const std::exception&) {
    }
    try {
        RecordFromJson<T>(records);
    } catch (const std::exception&) {
    }
}

void ReadEnvelope(std::string_view text) {
    webRet wrj;
    try {
        wrj = ServerRecordFromText<webRet>(text);
    } catch (const std::exception&) {
        return;
    }
    wrj.ok();
    RecordToText(wrj);
    const nlohmann::json& r = wrj.records;
    ReadJson<WXCallBack>(r);
    ReadJson<UserInfoRecords>(r);
    ReadJson<UserAccountInfo>(r);
    ReadJson<UserContentInfoRecords>(r);
    ReadJson<IndulgeStatus>(r);
    ReadJson<IdentityInfo>(r);
    ReadJson<SceneReward>(r);
    ReadJson<SetRedRewardV2>(r);
    ReadJson<WithDrawalRate>(r);
    ReadJson<TimeEightieth>(r);
    ReadJson<std::vector<SceneList>>(r);
    ReadJson<std::vector<WithdrawRecords>>(r);
    ReadJson<Withdrawals>(r);
    ReadJson<std::vector<WithdrawPlayList>>(r);
    ReadJson<GetTXUserName>(r);
}

void ReadDate(std::string_view text) {
    if (const auto http = DateTime::ParseHttpDate(text)) {
        http->ToString();
        http->ToString("yyyy-MM-dd HH:mm:ss");
    }
    if (const auto plain = DateTime::TryParse(text)) {
        plain->ToString("yyyy-MM-dd");
    }
    Tools::ConvertDateTimeInt(Tools::ObjToDateTime(text));
}

void ReadSigningKey(std::string_view text) {
    const SigningKey::PieceOrders orders{
        {{0, 1, 3, 4, 5, 6}, {6, 5, 4, 3, 1, 0}, {3, 0, 6, 1, 5, 4}}};
    if (const auto key = SigningKey::GetHttpSt(text, orders)) {
        SigningKey::StoredKey(*key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietWorld world;
    using Reader = void (*)(std::string_view);
    static constexpr Reader readers[] = {
        ReadEnvelope,
        ReadText<MobDNANetData>,
        ReadText<WXCallBack>,
        ReadText<UserInfoRecords>,
        ReadText<UserAccountInfo>,
        ReadText<UserContentInfoRecords>,
        ReadText<IdentityInfo>,
        ReadText<SetRedRewardV2>,
        ReadText<std::vector<SceneList>>,
        ReadText<std::vector<WithdrawRecords>>,
        ReadText<Withdrawals>,
        ReadText<std::vector<WithdrawPlayList>>,
        ReadText<UserGameContentOne, true>,
        ReadText<UserGameContentTwo, true>,
        ReadText<UserGameContentThree, true>,
        ReadSigningKey,
        ReadDate,
    };
    if (size == 0 || data[0] >= std::size(readers)) {
        return 0;
    }
    readers[data[0]](std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
