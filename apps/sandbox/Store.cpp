/*
 * Keeps users, login sessions, tickets, content texts, counters and reports in SQLite, reached
 * through one shared Database. The public methods take the database lock themselves, while the
 * private helpers CreateUser and StartSession expect a caller that already holds the lock and an
 * open transaction. Every successful login or bind ends in StartSession, which replaces the user's
 * session row; FindSession then resolves the token on later requests, and CountUse counts its uses
 * and rotates it. Times and day keys come from the injected clock, so expiry and daily limits
 * follow that clock and not SQLite's own.
 */
#include "apps/sandbox/Store.h"

#include <array>
#include <random>

#include "game/framework/utils/Tools.h"
#include "game/net/protocol/SigningKey.h"

namespace sandbox {

namespace {

// IF NOT EXISTS lets this run on every start, but it adds no columns to a table that is already
// there; UpgradeSchema does that. The UNIQUE columns wx_account, guest_device and prev_token_hash
// may stay NULL in many rows, since SQLite treats NULLs as distinct. The CHECK makes a statement
// that would push a balance below zero fail.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  wx_account TEXT UNIQUE,
  guest_device TEXT UNIQUE,
  nickname TEXT NOT NULL,
  balance INTEGER NOT NULL DEFAULT 0 CHECK(balance >= 0),
  withdraw_count INTEGER NOT NULL DEFAULT 0,
  withdrawn_total INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  token_hash TEXT NOT NULL UNIQUE,
  prev_token_hash TEXT UNIQUE,
  sign_key TEXT NOT NULL,
  uses INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  rotated_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tickets(
  ticket_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ledger(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  kind TEXT NOT NULL,
  amount INTEGER NOT NULL,
  ref TEXT NOT NULL DEFAULT '',
  day TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS ledger_by_user ON ledger(user_id, kind, day);
CREATE TABLE IF NOT EXISTS withdraw_requests(
  user_id INTEGER NOT NULL REFERENCES users(id),
  request_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  code TEXT NOT NULL,
  accepted INTEGER NOT NULL,
  refusal TEXT NOT NULL,
  coins INTEGER NOT NULL,
  PRIMARY KEY(user_id, request_id));
CREATE TABLE IF NOT EXISTS ecpm_confirmations(
  trans_id TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  cents INTEGER NOT NULL,
  ecpm REAL NOT NULL,
  ad_slot TEXT NOT NULL,
  ad_type TEXT NOT NULL,
  day TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scene_claims(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  scene_code TEXT NOT NULL,
  qualify INTEGER NOT NULL,
  day TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS scene_claims_by_user ON scene_claims(user_id, scene_code, day);
CREATE TABLE IF NOT EXISTS piggy(
  user_id INTEGER NOT NULL REFERENCES users(id),
  day TEXT NOT NULL,
  coins INTEGER NOT NULL,
  taken INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(user_id, day));
CREATE TABLE IF NOT EXISTS daily_ecpm(
  user_id INTEGER NOT NULL REFERENCES users(id),
  day TEXT NOT NULL,
  cents INTEGER NOT NULL,
  PRIMARY KEY(user_id, day));
CREATE TABLE IF NOT EXISTS contents(
  user_id INTEGER NOT NULL REFERENCES users(id),
  idx INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY(user_id, idx));
CREATE TABLE IF NOT EXISTS counters(
  user_id INTEGER NOT NULL REFERENCES users(id),
  type TEXT NOT NULL,
  times INTEGER NOT NULL,
  last_day TEXT NOT NULL,
  PRIMARY KEY(user_id, type));
CREATE TABLE IF NOT EXISTS reports(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  path TEXT NOT NULL,
  params TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql";

constexpr std::int64_t kTicketLifetimeSeconds = 600;

// Tokens and tickets are kept only as digests.
std::string Digest(std::string_view secret) {
    // Lookups hash the presented secret in the same way, so a different digest would orphan all
    // stored sessions and tickets. It would also change the openId that UserInfo derives.
    return Tools::Md5Sum(std::string(secret));
}

std::string RandomPiece(std::random_device& random) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    // Both bounds are inclusive, so a piece has 4 to 8 characters.
    std::uniform_int_distribution<int> length(4, 8);
    std::string piece;
    for (int i = length(random); i > 0; --i) {
        piece += kAlphabet[pick(random)];
    }
    return piece;
}

}  // namespace

std::string RandomToken() {
    std::random_device random;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string token;
    // Each character carries 4 random bits, 128 in all, so a clash with the UNIQUE token_hash
    // column is not a practical concern.
    for (int i = 0; i < 32; ++i) {
        token += "0123456789abcdef"[nibble(random)];
    }
    return token;
}

// The database and the rules are held by reference and must outlive the store; the piece orders
// are copied.
Store::Store(Database& db, const EconomyRules& rules, Clock clock,
             const SigningKey::PieceOrders& signingKeyOrders)
    : m_db(db), m_rules(rules), m_clock(std::move(clock)), m_signingKeyOrders(signingKeyOrders) {
    CreateSchema();
}

void Store::CreateSchema() {
    auto lock = m_db.Acquire();
    m_db.Exec(kSchema);
    // Runs after the tables exist, so a new file already has the column and is left alone.
    UpgradeSchema();
}

// The column is looked for first because SQLite refuses to add one that exists. Rows of an older
// file get rotated_at 0, so a token rotated out before the upgrade counts as long past its grace
// in FindSession.
void Store::UpgradeSchema() {
    auto columns = m_db.Prepare("SELECT name FROM pragma_table_info('sessions')");
    while (columns.Step()) {
        if (columns.Text(0) == "rotated_at") {
            return;
        }
    }
    m_db.Exec("ALTER TABLE sessions ADD COLUMN rotated_at INTEGER NOT NULL DEFAULT 0");
}

std::int64_t Store::Now() const {
    return UnixSeconds(m_clock());
}

std::string Store::Today() const {
    return DayKey(m_clock());
}

// column is one of two fixed names chosen by the callers, never outside input.
std::int64_t Store::CreateUser(std::string_view column, std::string_view value) {
    // Finds the user or creates one. The column name is put into the SQL text because SQLite can
    // bind values but not identifiers; the value itself is bound.
    const std::string select = "SELECT id FROM users WHERE " + std::string(column) + " = ?1";
    auto find = m_db.Prepare(select);
    find.Bind(1, value);
    if (find.Step()) {
        return find.Int(0);
    }
    const std::string insert =
        "INSERT INTO users(" + std::string(column) + ", nickname, created_at) VALUES(?1, '', ?2)";
    auto add = m_db.Prepare(insert);
    add.Bind(1, value).Bind(2, Now()).Run();
    // The nickname contains the id, which is known only after the insert, so the row starts with
    // an empty name and is then updated: id 7 becomes "玩家7". The id must be read before another
    // insert on this connection replaces it.
    const std::int64_t id = m_db.LastInsertId();
    auto name = m_db.Prepare("UPDATE users SET nickname = ?1 WHERE id = ?2");
    name.Bind(1, "玩家" + std::to_string(id)).Bind(2, id).Run();
    return id;
}

LoginGrant Store::StartSession(std::int64_t userId) {
    std::random_device random;
    std::array<std::string, SigningKey::pieceCount> pieces;
    for (auto& piece : pieces) {
        piece = RandomPiece(random);
    }
    const char selector = "abc"[std::uniform_int_distribution<int>(0, 2)(random)];
    std::string keyText;
    LoginGrant grant;
    grant.userId = userId;
    // Builds the header from the pieces and also fills keyText with the key they join into. The
    // client gets the header, while the row keeps the StoredKey form that FindSession returns for
    // checking signatures.
    grant.stHeader = SigningKey::MakeHttpSt(pieces, selector, m_signingKeyOrders, &keyText);
    grant.token = RandomToken();

    // Deleting first leaves one session per user and ends both the current and the previous token
    // of the earlier login. The caller's transaction matters here: if the insert failed after a
    // delete that was already permanent, the user would be logged out with nothing in its place.
    auto drop = m_db.Prepare("DELETE FROM sessions WHERE user_id = ?1");
    drop.Bind(1, userId).Run();
    auto add = m_db.Prepare(
        "INSERT INTO sessions(user_id, token_hash, sign_key, created_at) VALUES(?1, ?2, ?3, ?4)");
    add.Bind(1, userId).Bind(2, Digest(grant.token)).Bind(3, SigningKey::StoredKey(keyText));
    add.Bind(4, Now()).Run();
    return grant;
}

LoginGrant Store::LoginWeChat(std::string_view account) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    // User and session are committed together, so a failure in StartSession does not leave a new
    // user without a session.
    const auto grant = StartSession(CreateUser("wx_account", account));
    tx.Commit();
    return grant;
}

LoginGrant Store::LoginGuest(std::string_view device) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    const auto grant = StartSession(CreateUser("guest_device", device));
    tx.Commit();
    return grant;
}

std::optional<LoginGrant> Store::LoginWithTicket(std::string_view ticket) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    auto find = m_db.Prepare("SELECT user_id, expires_at FROM tickets WHERE ticket_hash = ?1");
    find.Bind(1, Digest(ticket));
    if (!find.Step()) {
        return std::nullopt;
    }
    const std::int64_t userId = find.Int(0);
    // The last second is included: a ticket issued at 1000 expires at 1600 and still works at
    // 1600, but not at 1601.
    const bool fresh = find.Int(1) >= Now();
    // The ticket is removed before its freshness is acted on, which makes it single-use. The
    // expired branch commits as well, so that the removal is kept.
    auto used = m_db.Prepare("DELETE FROM tickets WHERE ticket_hash = ?1");
    used.Bind(1, Digest(ticket)).Run();
    if (!fresh) {
        tx.Commit();
        return std::nullopt;
    }
    auto grant = StartSession(userId);
    tx.Commit();
    return grant;
}

BindOutcome Store::Bind(std::int64_t userId, std::string_view account) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    BindOutcome outcome;
    auto owner = m_db.Prepare("SELECT id FROM users WHERE wx_account = ?1");
    owner.Bind(1, account);
    // An account owned by someone else is not moved. The caller's user and session stay as they
    // are, and the ticket made here logs in as the owner. An account that is already the caller's
    // own falls through and just gets a new session.
    if (owner.Step() && owner.Int(0) != userId) {
        outcome.refreshTicket = RandomToken();
        auto add = m_db.Prepare(
            "INSERT INTO tickets(ticket_hash, user_id, expires_at) VALUES(?1, ?2, ?3)");
        add.Bind(1, Digest(outcome.refreshTicket)).Bind(2, owner.Int(0));
        add.Bind(3, Now() + kTicketLifetimeSeconds).Run();
        tx.Commit();
        return outcome;
    }
    // Overwrites an account bound to this user earlier. The ownership check above, under the same
    // lock, keeps this from hitting the UNIQUE constraint.
    auto bind = m_db.Prepare("UPDATE users SET wx_account = ?1 WHERE id = ?2");
    bind.Bind(1, account).Bind(2, userId).Run();
    // This ends the token the caller is using, so the client must switch to the returned grant.
    outcome.grant = StartSession(userId);
    tx.Commit();
    return outcome;
}

std::optional<SessionInfo> Store::FindSession(std::string_view token, const TokenTimes& times) {
    auto lock = m_db.Acquire();
    const std::string digest = Digest(token);
    // The third column is 1 when the current token matched and 0 when the previous one did, which
    // is what sets previousToken. A session that has not rotated has a NULL prev_token_hash, which
    // matches nothing.
    auto find = m_db.Prepare(
        "SELECT user_id, sign_key, token_hash = ?1, created_at, rotated_at FROM sessions "
        "WHERE token_hash = ?1 OR prev_token_hash = ?1");
    find.Bind(1, digest);
    if (!find.Step()) {
        return std::nullopt;
    }
    const SessionInfo session{find.Int(0), find.Text(1), find.Int(2) == 0};
    const std::int64_t now = Now();
    // Rotation leaves created_at alone, so the lifetime runs from the login. With 604800 seconds
    // and a login at 1000, the token passes at 605799 and is refused at 605800.
    if (now - find.Int(3) >= times.lifetime.count()) {
        return std::nullopt;
    }
    // The grace applies just to a rotated-out token: with 60 seconds and a rotation at 1000, it
    // passes at 1059 and is refused at 1060.
    if (session.previousToken && now - find.Int(4) >= times.previousGrace.count()) {
        return std::nullopt;
    }
    return session;
}

std::optional<std::string> Store::CountUse(std::string_view token, int rotateEvery) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    const std::string digest = Digest(token);
    // Matches the current token alone. A late request with the previous token updates no row,
    // finds no count below and returns nothing, so it cannot trigger a second rotation.
    auto count = m_db.Prepare("UPDATE sessions SET uses = uses + 1 WHERE token_hash = ?1");
    count.Bind(1, digest).Run();
    std::optional<std::string> rotated;
    if (rotateEvery > 0) {
        auto uses = m_db.Prepare("SELECT uses FROM sessions WHERE token_hash = ?1");
        uses.Bind(1, digest);
        // With rotateEvery 50, the 50th call raises uses to 50, rotates and starts again from 0.
        if (uses.Step() && uses.Int(0) >= rotateEvery) {
            rotated = RandomToken();
            // SQL evaluates the right-hand sides on the old row, so prev_token_hash receives the
            // outgoing hash although token_hash changes in the same statement. One previous token
            // is kept: a second rotation drops the older one even within its grace.
            auto rotate = m_db.Prepare(
                "UPDATE sessions SET prev_token_hash = token_hash, token_hash = ?2, uses = 0, "
                "rotated_at = ?3 WHERE token_hash = ?1");
            rotate.Bind(1, digest).Bind(2, Digest(*rotated)).Bind(3, Now()).Run();
        }
    }
    tx.Commit();
    return rotated;
}

UserInfoRecords Store::UserInfo(std::int64_t userId) {
    auto lock = m_db.Acquire();
    auto find = m_db.Prepare("SELECT nickname, COALESCE(wx_account, '') FROM users WHERE id = ?1");
    find.Bind(1, userId);
    UserInfoRecords info;
    // An unknown user gets a record with its default values, not an error.
    if (!find.Step()) {
        return info;
    }
    info.nickname = find.Text(0);
    const std::string account = find.Text(1);
    if (!account.empty()) {
        // Derived from the account alone, so the same account gives the same openId each time. A
        // guest without an account keeps the field at its default.
        info.openId = "sbx" + Digest("openid:" + account).substr(0, 25);
    }
    info.id = std::to_string(userId);
    info.country = "中国";
    info.sex = "0";
    // User 7 gets "S100007".
    info.invitationCode = "S" + std::to_string(100000 + userId);
    return info;
}

UserContentInfoRecords Store::Content(std::int64_t userId) {
    auto lock = m_db.Acquire();
    auto find = m_db.Prepare("SELECT idx, text FROM contents WHERE user_id = ?1");
    find.Bind(1, userId);
    UserContentInfoRecords content;
    // Maps the stored index, which starts at 1, to the record's eight separate fields: index 1 is
    // slots[0].
    std::array<std::string*, 8> slots{&content.content1, &content.content2, &content.content3,
                                      &content.content4, &content.content5, &content.content6,
                                      &content.content7, &content.content8};
    while (find.Step()) {
        const auto index = find.Int(0);
        // Rows outside 1 to 8 are skipped, which keeps the array access in bounds.
        if (index >= 1 && index <= 8) {
            *slots[static_cast<std::size_t>(index - 1)] = find.Text(1);
        }
    }
    return content;
}

void Store::SetContent(std::int64_t userId, int index, std::string_view text) {
    auto lock = m_db.Acquire();
    // A second text for the same index replaces the first. The index is not checked here, and
    // Content does not return a row outside 1 to 8, so callers must keep to that range.
    auto put = m_db.Prepare(
        "INSERT INTO contents(user_id, idx, text) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(user_id, idx) DO UPDATE SET text = excluded.text");
    put.Bind(1, userId).Bind(2, index).Bind(3, text).Run();
}

int Store::AddDailyCounter(std::int64_t userId, std::string_view type) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    // The WHERE on the conflict branch turns a second call on the same day into no change. The
    // count grows by one per day of use and is not reset: two calls on Monday give 1, and a call
    // on Wednesday gives 2.
    auto put = m_db.Prepare(
        "INSERT INTO counters(user_id, type, times, last_day) VALUES(?1, ?2, 1, ?3) "
        "ON CONFLICT(user_id, type) DO UPDATE SET times = times + 1, last_day = excluded.last_day "
        "WHERE last_day <> excluded.last_day");
    put.Bind(1, userId).Bind(2, type).Bind(3, Today()).Run();
    tx.Commit();
    // DailyCounter acquires the lock again while this method still holds it, so Acquire must stay
    // re-entrant within a thread.
    return DailyCounter(userId, type);
}

int Store::DailyCounter(std::int64_t userId, std::string_view type) {
    auto lock = m_db.Acquire();
    auto find = m_db.Prepare("SELECT times FROM counters WHERE user_id = ?1 AND type = ?2");
    find.Bind(1, userId).Bind(2, type);
    // A type that was not counted yet has no row and reads as 0.
    return find.Step() ? static_cast<int>(find.Int(0)) : 0;
}

void Store::Report(std::int64_t userId, std::string_view path, std::string_view params) {
    auto lock = m_db.Acquire();
    auto add = m_db.Prepare(
        "INSERT INTO reports(user_id, path, params, created_at) VALUES(?1, ?2, ?3, ?4)");
    add.Bind(1, userId).Bind(2, path).Bind(3, params).Bind(4, Now()).Run();
}

std::vector<LedgerMismatch> Store::CheckLedger() {
    auto lock = m_db.Acquire();
    // The LEFT JOIN keeps users without ledger rows, and COALESCE makes their total 0, so a
    // balance of 5 with no rows is reported as 5 against 0. The comparison needs signed amounts: a
    // withdrawal has to be a negative row.
    auto check = m_db.Prepare(
        "SELECT u.id, u.balance, COALESCE(SUM(l.amount), 0) AS total FROM users u "
        "LEFT JOIN ledger l ON l.user_id = u.id GROUP BY u.id HAVING u.balance <> total");
    std::vector<LedgerMismatch> mismatches;
    while (check.Step()) {
        mismatches.push_back({check.Int(0), check.Int(1), check.Int(2)});
    }
    return mismatches;
}

std::int64_t Store::Balance(std::int64_t userId) {
    auto lock = m_db.Acquire();
    auto find = m_db.Prepare("SELECT balance FROM users WHERE id = ?1");
    find.Bind(1, userId);
    // An unknown user reads as 0, the same as an empty balance.
    return find.Step() ? find.Int(0) : 0;
}

}  // namespace sandbox
