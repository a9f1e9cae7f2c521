#pragma once
// The autoplay's economy: the novice packet on the first automatic colouring, a packet paid by a
// watched video, a daily task, the sign-in, a withdrawal and its history, and at the end the
// local balance, the figure the player sees and the sandbox's ledger, which must agree. It only
// reads the money: every credit comes from the server's answers.

#include <string>

namespace colorgame {
class GameSession;
}

namespace autoplay {

class Runner;

// On the game screen with a picture started, before it is painted: one automatic colouring,
// and the novice packet when it is due (a later run says it is not).
bool PlayNovicePacket(Runner& run);

// After a finished picture, in the viewer: the rest of the economy and the closing balances.
bool PlayEconomy(Runner& run, colorgame::GameSession& session);

// The balance as the reward HUD shows it.
std::string HudBalanceText();

}  // namespace autoplay
