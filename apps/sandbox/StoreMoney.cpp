// The money side of the store: every credit and withdrawal writes its ledger row and the balance
// change in one transaction.
#include <algorithm>
#include <cmath>

#include "apps/sandbox/Store.h"
#include "game/net/protocol/WebRet.h"

namespace sandbox {

namespace {

// The query must take the user as ?1 and the day as ?2. The callers wrap their sums in COALESCE,
// so a user with no matching rows reads as 0 rather than NULL.
std::int64_t SumOf(Database& db, std::string_view sql, std::int64_t userId, std::string_view day) {
    auto sum = db.Prepare(sql);
    sum.Bind(1, userId).Bind(2, day);
    return sum.Step() ? sum.Int(0) : 0;
}

// Builds an outcome that carries only the refusal text; the other fields keep their defaults, so
// no coins are reported as paid.
WithdrawOutcome Refused(std::string refusal) {
    WithdrawOutcome outcome;
    outcome.refusal = std::move(refusal);
    return outcome;
}

}  // namespace

// Takes neither the lock nor a transaction, so the caller must already hold both: the ledger row
// and the balance change are two statements and have to land together. The amount is signed. A
// withdrawal passes negative coins, which lowers the balance through the same UPDATE.
void Store::Credit(std::int64_t userId, std::string_view kind, std::int64_t coins,
                   std::string_view ref) {
    auto row = m_db.Prepare(
        "INSERT INTO ledger(user_id, kind, amount, ref, day, created_at) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    row.Bind(1, userId).Bind(2, kind).Bind(3, coins).Bind(4, ref).Bind(5, Today()).Bind(6, Now());
    row.Run();
    auto balance = m_db.Prepare("UPDATE users SET balance = balance + ?1 WHERE id = ?2");
    balance.Bind(1, coins).Bind(2, userId).Run();
}

// An unknown user gets a default-built info instead of an error. The lock is held across all the
// reads, so the balance and the piggy sums belong to the same moment.
UserAccountInfo Store::AccountInfo(std::int64_t userId) {
    auto lock = m_db.Acquire();
    UserAccountInfo info;
    auto user = m_db.Prepare("SELECT balance, withdrawn_total FROM users WHERE id = ?1");
    user.Bind(1, userId);
    if (!user.Step()) {
        return info;
    }
    const std::int64_t balance = user.Int(0);
    const std::string today = Today();
    const std::int64_t frozenToday = SumOf(
        m_db,
        "SELECT COALESCE(SUM(coins), 0) FROM piggy WHERE user_id = ?1 AND taken = 0 AND day = ?2",
        userId, today);
    // Covers every untaken day before today, not just yesterday. The filter is the one TakePiggy
    // uses, so this figure is what a call to it would pay. Days are compared in SQL with <, so
    // their stored form must sort in date order.
    const std::int64_t frozenBefore = SumOf(
        m_db,
        "SELECT COALESCE(SUM(coins), 0) FROM piggy WHERE user_id = ?1 AND taken = 0 AND day < ?2",
        userId, today);
    info.cashWithdraw = CoinsToYuan(user.Int(1));
    info.cashTotal = CoinsToYuan(balance);
    info.cashWithdrawAvailable = CoinsToYuan(balance);
    // The field is an int while balances are 64-bit, so larger values are capped: 3000000000 shows
    // as 2147483647 instead of wrapping.
    info.coinTotal = static_cast<int>(std::min<std::int64_t>(balance, INT32_MAX));
    info.coinFreezeYesterday = static_cast<double>(frozenBefore);
    info.coinFreezeToday = static_cast<double>(frozenToday);
    info.coinFreezeYesterdayRmb = CoinsToYuan(frozenBefore);
    info.coinFreezeTodayRmb = CoinsToYuan(frozenToday);
    return info;
}

// Credits an ad view at most once per transId. The lookup, the daily cap and the writes share one
// lock and transaction, so a repeat of the same id finds the stored row and a parallel
// confirmation can't spend the same remaining allowance.
EcpmOutcome Store::ConfirmEcpm(std::int64_t userId, std::string_view transId, double ecpm,
                               std::string_view adSlot, std::string_view adType) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    EcpmOutcome outcome;
    auto known = m_db.Prepare("SELECT user_id, cents FROM ecpm_confirmations WHERE trans_id = ?1");
    known.Bind(1, transId);
    if (known.Step()) {
        // An id belongs to the user who first confirmed it. Nothing has been written at this
        // point, so leaving without a commit loses nothing.
        if (known.Int(0) != userId) {
            outcome.refusal = "交易号已被使用";
            return outcome;
        }
        // A repeat by the same user reports the cents stored the first time. It doesn't recompute
        // them, so later rule changes or a filled cap don't alter the answer, and nothing is
        // credited again.
        outcome.accepted = true;
        outcome.replayed = true;
        outcome.cents = static_cast<int>(known.Int(1));
        return outcome;
    }
    const std::string today = Today();
    const std::int64_t creditedToday = SumOf(
        m_db, "SELECT COALESCE(SUM(cents), 0) FROM daily_ecpm WHERE user_id = ?1 AND day = ?2",
        userId, today);
    // The reward is worked out from the ecpm first, then cut by what daily_ecpm already holds for
    // today. The cap therefore depends on the upsert below adding each credited amount.
    const int cents = CapEcpmReward(EcpmRewardCents(ecpm, m_rules), creditedToday, m_rules);
    auto add = m_db.Prepare(
        "INSERT INTO ecpm_confirmations(trans_id, user_id, cents, ecpm, ad_slot, ad_type, day) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // The confirmation is stored even when cents is 0, so a repeat of an id that earned nothing is
    // also recognised as a replay.
    add.Bind(1, transId).Bind(2, userId).Bind(3, cents).Bind(4, ecpm).Bind(5, adSlot);
    add.Bind(6, adType).Bind(7, today).Run();
    if (cents > 0) {
        auto total = m_db.Prepare(
            "INSERT INTO daily_ecpm(user_id, day, cents) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(user_id, day) DO UPDATE SET cents = cents + excluded.cents");
        total.Bind(1, userId).Bind(2, today).Bind(3, cents).Run();
        const std::int64_t coins = static_cast<std::int64_t>(cents) * kCoinsPerCent;
        Credit(userId, "ecpm", coins, transId);
        // The piggy share comes on top of the credit above and isn't taken out of it; TakePiggy
        // pays it from the next day on. The cast drops the fraction: 5 coins at a share of 0.3
        // make 1.5, so 1 is set aside. A share that truncates to 0 writes no row.
        const auto frozen =
            static_cast<std::int64_t>(static_cast<double>(coins) * m_rules.piggyShare);
        if (frozen > 0) {
            auto piggy = m_db.Prepare(
                "INSERT INTO piggy(user_id, day, coins) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(user_id, day) DO UPDATE SET coins = coins + excluded.coins");
            piggy.Bind(1, userId).Bind(2, today).Bind(3, frozen).Run();
        }
    }
    tx.Commit();
    outcome.accepted = true;
    outcome.cents = cents;
    return outcome;
}

// Picks the amount from the rules before taking the lock, then checks the limits and records the
// claim in one transaction, so two parallel claims can't both pass the same last free slot.
SceneOutcome Store::ClaimScene(std::int64_t userId, std::string_view sceneCode, int qualifyNum) {
    SceneOutcome outcome;
    const ScenePrize* prize = FindScene(m_rules, sceneCode);
    if (prize == nullptr) {
        outcome.refusal = "场景不存在";
        return outcome;
    }
    int amount = prize->amount;
    if (!prize->tiers.empty()) {
        // A tiered scene needs an exact match: with tiers at 3 and 5, a qualifyNum of 4 is refused
        // and not rounded down to 3. Without tiers the number doesn't affect the amount.
        const auto tier =
            std::find_if(prize->tiers.begin(), prize->tiers.end(),
                         [&](const SceneTier& t) { return t.qualifyNum == qualifyNum; });
        if (tier == prize->tiers.end()) {
            outcome.refusal = "场景不存在";
            return outcome;
        }
        amount = tier->amount;
    }
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    // A limit of 0 or less means no limit. The lifetime count leaves qualify out, so all tiers of
    // a scene draw on the same allowance.
    if (prize->lifeLimit > 0) {
        auto count = m_db.Prepare(
            "SELECT COUNT(*) FROM scene_claims WHERE user_id = ?1 AND scene_code = ?2");
        count.Bind(1, userId).Bind(2, sceneCode);
        if (count.Step() && count.Int(0) >= prize->lifeLimit) {
            outcome.refusal = "奖励已领取";
            return outcome;
        }
    }
    const std::string today = Today();
    // The daily count does include qualify, so each tier has its own allowance. With a dailyLimit
    // of 1, tiers 3 and 5 can each be claimed once on the same day.
    if (prize->dailyLimit > 0) {
        auto count = m_db.Prepare(
            "SELECT COUNT(*) FROM scene_claims WHERE user_id = ?1 AND scene_code = ?2 "
            "AND qualify = ?3 AND day = ?4");
        count.Bind(1, userId).Bind(2, sceneCode).Bind(3, qualifyNum).Bind(4, today);
        if (count.Step() && count.Int(0) >= prize->dailyLimit) {
            outcome.refusal = "今日奖励已领完";
            return outcome;
        }
    }
    auto claim = m_db.Prepare(
        "INSERT INTO scene_claims(user_id, scene_code, qualify, day) VALUES(?1, ?2, ?3, ?4)");
    claim.Bind(1, userId).Bind(2, sceneCode).Bind(3, qualifyNum).Bind(4, today).Run();
    const std::int64_t coins = SceneCoins(amount, prize->unitsPerYuan);
    // A claim worth no coins is still recorded and counts towards the limits; it just leaves no
    // ledger row.
    if (coins > 0) {
        Credit(userId, "scene", coins, sceneCode);
    }
    tx.Commit();
    outcome.accepted = true;
    // Reported in the scene's own units, before the conversion to coins by unitsPerYuan.
    outcome.amount = amount;
    return outcome;
}

// Pays out all untaken piggy coins from earlier days and returns the amount. Today's coins stay
// frozen. A second call on the same day finds no untaken rows, returns 0 and writes nothing.
std::int64_t Store::TakePiggy(std::int64_t userId) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    const std::string today = Today();
    const std::int64_t coins = SumOf(
        m_db,
        "SELECT COALESCE(SUM(coins), 0) FROM piggy WHERE user_id = ?1 AND taken = 0 AND day < ?2",
        userId, today);
    if (coins > 0) {
        // The condition must stay the same as in the sum above. If it were wider, rows would be
        // marked taken without being paid; if narrower, paid rows could be paid again.
        auto take = m_db.Prepare(
            "UPDATE piggy SET taken = 1 WHERE user_id = ?1 AND taken = 0 AND day < ?2");
        take.Bind(1, userId).Bind(2, today).Run();
        Credit(userId, "piggy", coins, "yesterdayCoin");
    }
    tx.Commit();
    return coins;
}

std::string Store::CurrentGearId(std::int64_t userId) {
    auto lock = m_db.Acquire();
    auto user = m_db.Prepare("SELECT withdraw_count FROM users WHERE id = ?1");
    user.Bind(1, userId);
    // A user who isn't found is treated as one with no withdrawals and gets the gear for a count
    // of 0.
    return CurrentGear(m_rules, user.Step() ? user.Int(0) : 0).id;
}

// An empty code is accepted; any other must name one of the ratio gears. The 0 passed as the
// wanted amount is not used, because the `all` flag makes DecideWithdraw start from the balance.
WithdrawOutcome Store::WithdrawAll(std::int64_t userId, std::string_view withdrawCode,
                                   std::string_view requestId) {
    if (!withdrawCode.empty()) {
        const bool known =
            std::any_of(m_rules.ratioGears.begin(), m_rules.ratioGears.end(),
                        [&](const RatioGear& gear) { return gear.id == withdrawCode; });
        if (!known) {
            return Refused("提现档位无效");
        }
    }
    return Withdraw(userId, 0, true, withdrawCode, nullptr, requestId);
}

WithdrawOutcome Store::WithdrawOption(std::int64_t userId, std::string_view withdrawCode,
                                      std::string_view requestId) {
    for (const auto& option : m_rules.withdrawOptions) {
        if (option.withdrawCode == withdrawCode) {
            // Rounds instead of truncating because yuan amounts are doubles: 0.29 * 100 comes out
            // just under 29, and a plain cast would make it 28.
            const auto coins = static_cast<std::int64_t>(
                std::llround(option.withdrawAmount * static_cast<double>(kCoinsPerYuan)));
            return Withdraw(userId, coins, false, withdrawCode, &option, requestId);
        }
    }
    return Refused("提现档位无效");
}

// Wraps DecideWithdraw so that a repeated request id returns the first answer instead of paying
// twice. The decision, the payment and the stored answer commit together. An empty id turns this
// off, and each such call is decided afresh.
WithdrawOutcome Store::Withdraw(std::int64_t userId, std::int64_t wantedCoins, bool all,
                                std::string_view ref, const WithdrawRecords* option,
                                std::string_view requestId) {
    auto lock = m_db.Acquire();
    Transaction tx(m_db);
    const std::string_view kind = all ? "all" : "option";
    if (!requestId.empty()) {
        auto known = m_db.Prepare(
            "SELECT kind, code, accepted, refusal, coins FROM withdraw_requests "
            "WHERE user_id = ?1 AND request_id = ?2");
        known.Bind(1, userId).Bind(2, requestId);
        if (known.Step()) {
            WithdrawOutcome outcome;
            // The same id with another kind or code is a different withdrawal, so it is reported
            // as a conflict and the stored answer is left as it was.
            if (known.Text(0) != kind || known.Text(1) != ref) {
                outcome.conflict = true;
                outcome.refusal = "请求号已用于其他提现";
                return outcome;
            }
            outcome.accepted = known.Int(2) != 0;
            outcome.refusal = known.Text(3);
            outcome.coins = known.Int(4);
            outcome.replayed = true;
            return outcome;
        }
    }
    const WithdrawOutcome outcome = DecideWithdraw(userId, wantedCoins, all, ref, option);
    // Refusals are stored too. A request refused for a low balance gets the same refusal on a
    // retry with its id, even if the balance has grown since; a new attempt needs a new id.
    if (!requestId.empty()) {
        auto keep = m_db.Prepare(
            "INSERT INTO withdraw_requests(user_id, request_id, kind, code, accepted, refusal, "
            "coins) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        keep.Bind(1, userId).Bind(2, requestId).Bind(3, kind).Bind(4, ref);
        keep.Bind(5, outcome.accepted ? 1 : 0).Bind(6, outcome.refusal).Bind(7, outcome.coins);
        keep.Run();
    }
    tx.Commit();
    return outcome;
}

// Runs under the lock and transaction of Withdraw and takes none itself. The refusals come before
// the first write, so a refused withdrawal leaves balance and ledger untouched.
WithdrawOutcome Store::DecideWithdraw(std::int64_t userId, std::int64_t wantedCoins, bool all,
                                      std::string_view ref, const WithdrawRecords* option) {
    const std::string today = Today();
    auto user = m_db.Prepare("SELECT balance FROM users WHERE id = ?1");
    user.Bind(1, userId);
    if (!user.Step()) {
        return Refused("用户不存在");
    }
    const std::int64_t balance = user.Int(0);
    // Withdrawals are stored as negative amounts, so the sum is negated: rows of -300 and -500
    // give a count of 2 and a sum of 800.
    auto todayRows = m_db.Prepare(
        "SELECT COUNT(*), COALESCE(-SUM(amount), 0) FROM ledger "
        "WHERE user_id = ?1 AND kind = 'withdraw' AND day = ?2");
    todayRows.Bind(1, userId).Bind(2, today);
    todayRows.Step();
    const std::int64_t countToday = todayRows.Int(0);
    const std::int64_t sumToday = todayRows.Int(1);

    if (countToday >= m_rules.withdrawDailyCount) {
        return Refused(WithdrawRefusal::dailyTimes);
    }
    if (option != nullptr) {
        // `day = ?3` gives 1 or 0 per row, so its sum counts today's uses while COUNT(*) counts
        // those of all time. With no rows SUM is NULL, hence the COALESCE.
        auto used = m_db.Prepare(
            "SELECT COUNT(*), COALESCE(SUM(day = ?3), 0) FROM ledger "
            "WHERE user_id = ?1 AND kind = 'withdraw' AND ref = ?2");
        used.Bind(1, userId).Bind(2, ref).Bind(3, today);
        used.Step();
        if ((option->lifeLimit > 0 && used.Int(0) >= option->lifeLimit) ||
            (option->dayLimit > 0 && used.Int(1) >= option->dayLimit)) {
            return Refused(WithdrawRefusal::dailyTimes);
        }
    }
    // Transfers go out in whole cents.
    std::int64_t coins = all ? balance - balance % kCoinsPerCent : wantedCoins;
    // An `all` withdrawal was rounded down to whole cents: at 100 coins to a cent, a balance of
    // 12345 offers 12300 and 45 stay behind.
    if (coins < m_rules.withdrawMinCoins || coins > balance) {
        return Refused(WithdrawRefusal::lowLimit);
    }
    const std::int64_t sumLeft = m_rules.withdrawDailySumCoins - sumToday;
    // Only an `all` withdrawal shrinks to fit what is left of the daily sum, again in whole cents:
    // with 5050 left and 100 coins to a cent it becomes 5000. A fixed option is refused below
    // instead of being paid in part.
    if (all) {
        coins = std::min(coins, sumLeft - sumLeft % kCoinsPerCent);
    }
    // The minimum is tested again because the trimming above may have pushed the amount below it.
    if (coins < m_rules.withdrawMinCoins || coins > sumLeft) {
        return Refused(WithdrawRefusal::dailySum);
    }
    Credit(userId, "withdraw", -coins, ref);
    // CurrentGearId picks the gear from withdraw_count, and AccountInfo shows withdrawn_total, so
    // both must move along with the payment.
    auto count = m_db.Prepare(
        "UPDATE users SET withdraw_count = withdraw_count + 1, "
        "withdrawn_total = withdrawn_total + ?1 WHERE id = ?2");
    count.Bind(1, coins).Bind(2, userId).Run();
    WithdrawOutcome paid;
    paid.accepted = true;
    paid.coins = coins;
    return paid;
}

// Out-of-range paging is corrected, not refused: a size of 0 becomes 1, 500 becomes 200, and a
// page below 1 becomes 1. A page past the end gives no records but still the right totals.
Withdrawals Store::History(std::int64_t userId, int page, int size) {
    auto lock = m_db.Acquire();
    Withdrawals result;
    size = std::clamp(size, 1, 200);
    page = std::max(page, 1);
    auto total =
        m_db.Prepare("SELECT COUNT(*) FROM ledger WHERE user_id = ?1 AND kind = 'withdraw'");
    total.Bind(1, userId);
    total.Step();
    result.total = static_cast<int>(total.Int(0));
    result.size = size;
    result.current = page;
    // Division rounded up: 41 rows at size 20 give (41 + 19) / 20 = 3 pages.
    result.pages = (result.total + size - 1) / size;
    auto rows = m_db.Prepare(
        "SELECT day, -amount, created_at FROM ledger WHERE user_id = ?1 AND kind = 'withdraw' "
        "ORDER BY id DESC LIMIT ?2 OFFSET ?3");
    // The offset is widened before multiplying so that a huge page number can't overflow int. Page
    // 3 at size 20 skips 40 rows.
    rows.Bind(1, userId).Bind(2, size).Bind(3, static_cast<std::int64_t>(page - 1) * size);
    while (rows.Step()) {
        Record record;
        record.bizDate = rows.Text(0);
        record.cashAmount = CoinsToYuan(rows.Int(1));
        // The status is fixed because a withdraw row is written only once the withdrawal has been
        // accepted.
        record.transferStatusDesc = "提现成功";
        record.remark = "微信零钱";
        record.dateTimes = LocalDateTimeText(TimePoint(std::chrono::seconds(rows.Int(2))));
        record.transferFlag = "1";
        result.records.push_back(record);
    }
    return result;
}

// Newest withdrawals across all users, with nicknames masked before they leave the store.
std::vector<WithdrawPlayList> Store::RecentWithdrawals(int limit) {
    auto lock = m_db.Acquire();
    auto rows = m_db.Prepare(
        "SELECT u.nickname, -l.amount FROM ledger l JOIN users u ON u.id = l.user_id "
        "WHERE l.kind = 'withdraw' ORDER BY l.id DESC LIMIT ?1");
    rows.Bind(1, limit);
    std::vector<WithdrawPlayList> list;
    while (rows.Step()) {
        std::string name = rows.Text(0);
        // Keep the first character (UTF-8 aware) and mask the rest.
        std::size_t first = name.empty() ? 0 : 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. For a name starting with the three
        // bytes E7 8E 8B, `first` moves from 1 to 3 and the character stays whole. An empty name
        // becomes just the two stars.
        while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80) {
            ++first;
        }
        list.push_back({name.substr(0, first) + "**", CoinsToYuan(rows.Int(1))});
    }
    return list;
}

}  // namespace sandbox
