/*
 * Holds the World's single user record and keeps its login bookkeeping. Changes made here to the
 * record only alter memory and set needsave; SaveToStore later turns the record into text and
 * hands it to the file store. The two catalogue timestamps bypass the record and go straight to
 * the preferences. Code that runs before a record is installed gets null from Instance.
 */
#include "game/persistence/UserData.h"

#include <optional>

#include "engine/core/World.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"

namespace {

struct UserDataSlot {
    std::unique_ptr<UserData> record;
};

const char* const kTimestampKey = "timestamp_pref";
const char* const kTimestampBannerKey = "timestampBanner_pref";

// Empty or malformed text yields the current server date, so callers get a usable date but cannot
// tell that parsing failed.
DateTime ParseOrServerNow(const std::string& text) {
    std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? *date : Tools::GetServerDate();
}

// Saves at once. The result of Save can be dropped here because the ReportingPrefs wrapper passes
// a failure to PendingSaves.
void StorePref(const char* key, const std::string& value) {
    platform::Prefs& prefs = StoreBackend::Prefs();
    prefs.SetString(key, value);
    prefs.Save();
}

}  // namespace

UserData::UserData() {
    const std::string now = Tools::GetServerDate().ToString();
    logindate = now;
    regtime = now;
}

DateTime UserData::LoginDate() const {
    return ParseOrServerNow(logindate);
}
DateTime UserData::RegTime() const {
    return ParseOrServerNow(regtime);
}

void UserData::SetLoginDate(DateTime date) {
    Set(&UserData::logindate, date.ToString());
}
void UserData::SetRegTime(DateTime date) {
    Set(&UserData::regtime, date.ToString());
}

UserData* UserData::Instance() {
    return engine::World::Current().Service<UserDataSlot>().record.get();
}

// The slot owns the record. Replacing it destroys the old one, so a pointer taken earlier from
// Instance must not be kept across this call.
void UserData::SetInstance(std::unique_ptr<UserData> record) {
    engine::World::Current().Service<UserDataSlot>().record = std::move(record);
}

std::string UserData::timestamp() {
    return StoreBackend::Prefs().GetString(kTimestampKey);
}
void UserData::timestamp(const std::string& value) {
    StorePref(kTimestampKey, value);
}
std::string UserData::timestampBanner() {
    return StoreBackend::Prefs().GetString(kTimestampBannerKey);
}
void UserData::timestampBanner(const std::string& value) {
    StorePref(kTimestampBannerKey, value);
}

std::string UserData::ToString() const {
    return RecordToText(*this);
}

// With lastDay set to today, the first checkPassDay returns early and the initial counters of 1
// stand for the installation day.
void UserData::newUserData() {
    lastDay = static_cast<int>(Tools::TimeCycle(Tools::GetServerDate(), 86400));
    needsave = true;
}

// Does not touch logindate, so the broadcast uses the date the record already holds. Date() drops
// the time of day: registered at 23:50 and logged in at 00:10 the next day gives 1, not 0.
void UserData::updateData() {
    loginnum += 1;
    needsave = true;
    checkPassDay();
    // Whole calendar days between registration and this login.
    const std::int64_t days =
        (LoginDate().Date().Ticks() - RegTime().Date().Ticks()) / DateTime::TicksPerDay;
    EventManager::OnDaysSinceRegistration().BroadCastEvent(static_cast<int>(days));
}

void UserData::checkPassDay() {
    const int today = static_cast<int>(Tools::TimeCycle(Tools::GetServerDate(), 86400));
    // Also covers a server date that moved backwards: nothing is counted until it passes lastDay
    // again.
    if (lastDay >= today) {
        return;
    }
    // Must run before lastDay is overwritten. With lastDay 100 and a link of 4, today 101 gives 5,
    // while today 103 gives 0.
    logindaylink = today - lastDay == 1 ? logindaylink + 1 : 0;
    lastDay = today;
    logindaycount += 1;
    needsave = true;
    EventManager::OnLoginDayCounted().BroadCastEvent();
}

bool UserData::SaveToStore() {
    if (!needsave) {
        return true;
    }
    // needsave is itself a serialised member, so it is cleared before ToString; otherwise the
    // stored text would carry a set mark.
    needsave = false;
    if (!save(ToString(), type)) {
        needsave = true;
        return false;
    }
    return true;
}
