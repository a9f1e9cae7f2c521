#pragma once
// The pop-ups that follow the novice packet on the game screen: the piggy bank and the daily
// sign-in for a returning player, then the access check (a blocked account's notice, or the
// real-name check) and the daily prop gift.

#include "engine/core/Delegate.h"

namespace popups {

// Piggy bank and sign-in as they are due; `next` runs exactly once, when the first of them has
// opened or at once when none is due.
void HierarchicalDisplay(engine::Action next);
// The blocked-account notice, or the real-name check with the daily gift as its success.
void AccessCheck();
// With the release the configuration names: the certification form without a stored birthday,
// the exit notice for a minor outside the allowed hour; otherwise `action` at once.
void OnShowAuditVerificationPanel(engine::Action action);
// Four props once a day for a player who has seen the guide; else the guide is marked seen.
void DailyGift();

}  // namespace popups
