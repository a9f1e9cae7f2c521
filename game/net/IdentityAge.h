#pragma once
// The age of a checked identity on the server clock.

#include "game/framework/utils/DateTime.h"
#include "game/net/protocol/ServerRecords.h"

// Whole years from the birthday (an unreadable one counts as today) to the current server
// date, one less before this year's birthday; never below 0.
int getAge(const IdentityInfo& info);
// The same against a given date.
int getAge(const IdentityInfo& info, DateTime today);
