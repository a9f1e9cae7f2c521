#pragma once
// The sandbox's persistent state in SQLite: users and their WeChat accounts, login sessions
// (bearer token and signing key), the player's content records, and the economy: an account
// ledger in which every credit and withdrawal is a row written in the same transaction as the
// balance change, eCPM confirmations keyed by transaction id, scene reward claims, the piggy
// bank's frozen coins and the counters. Safe to call from several threads.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/sandbox/Clock.h"
#include "apps/sandbox/Database.h"
#include "apps/sandbox/Economy.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/net/protocol/SigningKey.h"

namespace sandbox {

struct LoginGrant {
    std::int64_t userId = 0;
    std::string token;     // bearer token, sent once in "tk"
    std::string stHeader;  // signing key pieces, sent once in "st"
};

// How long the bearer token of a login is good for, counted from the login (rotations do not
// extend it), and how long a token rotated out is still accepted, for requests that left before
// its successor arrived. Past either the token is refused like an unknown one.
struct TokenTimes {
    std::chrono::seconds lifetime = std::chrono::hours(24 * 7);
    std::chrono::seconds previousGrace = std::chrono::seconds(60);
};

struct SessionInfo {
    std::int64_t userId = 0;
    std::string signingKey;      // the Base64 form the client signs with
    bool previousToken = false;  // the token was rotated out but is still within its grace
};

struct BindOutcome {
    // Set when the account belongs to another user: a one-time ticket to log in as that user.
    std::string refreshTicket;
    // Set when the account was bound to the caller: a fresh token and signing key.
    std::optional<LoginGrant> grant;
};

struct EcpmOutcome {
    bool accepted = false;
    std::string refusal;
    int cents = 0;
    bool replayed = false;  // the transaction id was confirmed before; nothing new was credited
};

struct SceneOutcome {
    bool accepted = false;
    std::string refusal;
    int amount = 0;  // in the scene's own units
};

struct WithdrawOutcome {
    bool accepted = false;
    std::string refusal;  // one of WithdrawRefusal's texts, or a message
    std::int64_t coins = 0;
    // The request id was answered before: this is its first answer, nothing new was paid.
    bool replayed = false;
    // The request id belongs to another withdrawal of the user: refused, nothing paid.
    bool conflict = false;
};

struct LedgerMismatch {
    std::int64_t userId = 0;
    std::int64_t balance = 0;
    std::int64_t ledgerSum = 0;
};

class Store {
public:
    // signingKeyOrders: how the "st" pieces join into the key (the deployment's settings).
    Store(Database& db, const EconomyRules& rules, Clock clock,
          const SigningKey::PieceOrders& signingKeyOrders);

    // Login. A new WeChat account or guest device creates its user. Every login starts a new
    // session and ends the user's earlier ones.
    LoginGrant LoginWeChat(std::string_view account);
    LoginGrant LoginGuest(std::string_view device);
    // A ticket from Bind; valid once and for ten minutes.
    std::optional<LoginGrant> LoginWithTicket(std::string_view ticket);
    BindOutcome Bind(std::int64_t userId, std::string_view account);

    // The live session of the token: its current one, or the one before within the grace.
    std::optional<SessionInfo> FindSession(std::string_view token, const TokenTimes& times);
    // Counts a signed request made with the current token; returns the new token when the
    // session rotated (every `rotateEvery` uses; 0 never rotates).
    std::optional<std::string> CountUse(std::string_view token, int rotateEvery);

    UserInfoRecords UserInfo(std::int64_t userId);
    UserAccountInfo AccountInfo(std::int64_t userId);
    UserContentInfoRecords Content(std::int64_t userId);
    // index 1 to 8.
    void SetContent(std::int64_t userId, int index, std::string_view text);

    EcpmOutcome ConfirmEcpm(std::int64_t userId, std::string_view transId, double ecpm,
                            std::string_view adSlot, std::string_view adType);
    SceneOutcome ClaimScene(std::int64_t userId, std::string_view sceneCode, int qualifyNum);
    // Releases the frozen coins of earlier days; returns the coins credited.
    std::int64_t TakePiggy(std::int64_t userId);
    // withdrawCode: a ratio gear id (empty: the user's current gear). requestId: the client's
    // idempotency key (empty: none); a key is decided once, and its repeats get the first
    // outcome, accepted or refused, without paying again.
    WithdrawOutcome WithdrawAll(std::int64_t userId, std::string_view withdrawCode,
                                std::string_view requestId = {});
    // withdrawCode: one of the withdrawal options; requestId as above.
    WithdrawOutcome WithdrawOption(std::int64_t userId, std::string_view withdrawCode,
                                   std::string_view requestId = {});
    Withdrawals History(std::int64_t userId, int page, int size);
    // The latest withdrawals of all players, names masked.
    std::vector<WithdrawPlayList> RecentWithdrawals(int limit);
    std::string CurrentGearId(std::int64_t userId);

    // Once per day per type; returns the count.
    int AddDailyCounter(std::int64_t userId, std::string_view type);
    int DailyCounter(std::int64_t userId, std::string_view type);
    void Report(std::int64_t userId, std::string_view path, std::string_view params);

    // Users whose balance differs from the sum of their ledger rows (none when sound).
    std::vector<LedgerMismatch> CheckLedger();
    std::int64_t Balance(std::int64_t userId);

private:
    void CreateSchema();
    // Adds the columns a database file of an earlier version lacks.
    void UpgradeSchema();
    std::int64_t Now() const;
    std::string Today() const;
    std::int64_t CreateUser(std::string_view column, std::string_view value);
    LoginGrant StartSession(std::int64_t userId);
    void Credit(std::int64_t userId, std::string_view kind, std::int64_t coins,
                std::string_view ref);
    // Under the lock, in one transaction: replays a known request id, or decides and records it.
    WithdrawOutcome Withdraw(std::int64_t userId, std::int64_t wantedCoins, bool all,
                             std::string_view ref, const WithdrawRecords* option,
                             std::string_view requestId);
    // Decides one withdrawal and pays it when accepted; the caller holds the transaction.
    WithdrawOutcome DecideWithdraw(std::int64_t userId, std::int64_t wantedCoins, bool all,
                                   std::string_view ref, const WithdrawRecords* option);

    Database& m_db;
    const EconomyRules& m_rules;
    Clock m_clock;
    SigningKey::PieceOrders m_signingKeyOrders;
};

// 32 random hexadecimal characters from the system's random source.
std::string RandomToken();

}  // namespace sandbox
