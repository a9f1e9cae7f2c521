#pragma once
// Flags acted on once per installation, kept in the local user record.

#include "game/framework/config/GlobalEnum.h"

class OnlyOnce {
public:
    // True when the user record exists and holds the key.
    static bool get(GlobalEnum::OnlyOnceKey key);
    // Adds the key and marks the record dirty; nothing without a user record.
    static void set(GlobalEnum::OnlyOnceKey key);
    // Removes the key and marks the record dirty when it is there.
    static void remove(GlobalEnum::OnlyOnceKey key);
};
