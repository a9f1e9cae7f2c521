#pragma once
// The local user record: login state, bearer token, signing key, login counters and the
// once-only flags. One instance per World, empty until DB::initDB loads or creates it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/DateTime.h"
#include "game/persistence/tbl_db.h"

class UserData : public tbl_db {
public:
    static inline const std::string type = "userdata";

    // Starts with the initial values; both dates are the current server date.
    UserData();

    // 0 logged out, 1 checking the login, anything else goes straight to loading.
    std::int64_t cid = 2;
    std::string logindate;  // "yyyy-MM-dd HH:mm:ss", device local time
    std::string regtime;    // "yyyy-MM-dd HH:mm:ss", device local time
    int app_release_no = 0;
    int loginnum = 0;
    int logindaycount = 1;
    int logindaylink = 1;
    int lastDay = 0;
    int isDyInstall = 0;
    std::vector<GlobalEnum::OnlyOnceKey> OnlyOnceData;
    std::string authorizationToken;
    std::string tttk;
    std::string userNetworkChannel;
    std::string userOpenID;

    // Stores the value and marks the record dirty: user.Set(&UserData::cid, 0).
    template <typename T, typename V>
    void Set(T UserData::*field, V&& value) {
        this->*field = std::forward<V>(value);
        needsave = true;
    }

    DateTime LoginDate() const;
    DateTime RegTime() const;
    void SetLoginDate(DateTime date);
    void SetRegTime(DateTime date);

    // The shared instance; null before the record is loaded.
    static UserData* Instance();
    static void SetInstance(std::unique_ptr<UserData> record);

    // Catalogue data versions kept in the preferences store, not in the file.
    static std::string timestamp();
    static void timestamp(const std::string& value);
    static std::string timestampBanner();
    static void timestampBanner(const std::string& value);

    // Demonstration switch of the reward panels; nothing sets it.
    static inline bool isSuCai = false;

    std::string ToString() const override;

    // A new installation: lastDay is today.
    void newUserData();
    // One start: loginnum + 1, the day check, then OnDaysSinceRegistration (the reward bridge
    // reports next-day retention from it).
    void updateData();
    // Counts a new login day once per calendar day of the server date and raises
    // OnLoginDayCounted.
    void checkPassDay();

    // The save step: when dirty, clear the mark and write the record. When the write fails the
    // mark is set again so the next save step tries again. False when it could not be written.
    bool SaveToStore();
};
GAME_RECORD_DERIVED(UserData, tbl_db, cid, logindate, regtime, app_release_no, loginnum,
                    logindaycount, logindaylink, lastDay, isDyInstall, OnlyOnceData,
                    authorizationToken, tttk, userNetworkChannel, userOpenID)
