/*
 * Keeps the once-only keys as a list inside the user record; a change only marks the record dirty
 * and writes nothing here. Without a user record, lookups answer false and changes are dropped.
 */
#include "game/persistence/OnlyOnce.h"

#include <algorithm>

#include "game/persistence/UserData.h"

bool OnlyOnce::get(GlobalEnum::OnlyOnceKey key) {
    const UserData* user = UserData::Instance();
    if (!user) {
        return false;
    }
    return std::find(user->OnlyOnceData.begin(), user->OnlyOnceData.end(), key) !=
           user->OnlyOnceData.end();
}

void OnlyOnce::set(GlobalEnum::OnlyOnceKey key) {
    UserData* user = UserData::Instance();
    // Checking get first prevents duplicates, which matters because remove erases just the first
    // match.
    if (!user || get(key)) {
        return;
    }
    user->OnlyOnceData.push_back(key);
    user->needsave = true;
}

void OnlyOnce::remove(GlobalEnum::OnlyOnceKey key) {
    UserData* user = UserData::Instance();
    if (!user) {
        return;
    }
    auto it = std::find(user->OnlyOnceData.begin(), user->OnlyOnceData.end(), key);
    if (it != user->OnlyOnceData.end()) {
        user->OnlyOnceData.erase(it);
        user->needsave = true;
    }
}
