/*
 * Registers one save store per World and, on initDB, turns the saved text into the live user
 * record. Text that cannot be parsed is set aside and a new record takes its place, so a record
 * exists before the cid is broadcast and the start is counted.
 */
#include "game/persistence/DB.h"

#include <exception>
#include <memory>

#include "engine/core/World.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/UserData.h"

namespace {

struct DBSlot {
    std::unique_ptr<DB> store;
    DB* current = nullptr;
};

DBSlot& Slot() {
    return engine::World::Current().Service<DBSlot>();
}

using Color = GlobalEnum::DebugColor;

}  // namespace

DB::DB() {
    // Create relies on this: it builds the store and then dereferences current, which only this
    // constructor sets.
    Slot().current = this;
    tbl_db::CreateDBForder();
}

DB* DB::inst() {
    return Slot().current;
}

DB& DB::Create() {
    DBSlot& slot = Slot();
    if (!slot.current) {
        slot.store = std::make_unique<DB>();
    }
    return *slot.current;
}

void DB::initDB() {
    initUserData();
}

void DB::initUserData() {
    const std::string text = tbl_db::read(UserData::type);
    Tools::Debug(Color::Normal, "inituserdata=====" + RedactRecordSecrets(text));
    // Cleared first so that empty text or a failed parse leaves null, which the check further down
    // takes as the cue to make a new record.
    UserData::SetInstance(nullptr);
    if (!text.empty()) {
        try {
            UserData::SetInstance(std::make_unique<UserData>(RecordFromText<UserData>(text)));
        } catch (const std::exception& e) {
            Tools::Debug(Color::Red, std::string("initUser Error:") + e.what());
            // The next save would replace it; keep it for whoever wants to recover it.
            tbl_db::KeepAside(UserData::type);
        }
    }
    if (!UserData::Instance()) {
        Tools::Debug(Color::Normal, "inituserdata=====" + RedactRecordSecrets(text));
        UserData::SetInstance(std::make_unique<UserData>());
        UserData::Instance()->newUserData();
    }
    UserData& user = *UserData::Instance();
    EventManager::OnUserCidKnown().BroadCastEvent(user.cid);
    user.SetLoginDate(Tools::GetServerDate());
    user.updateData();
}
