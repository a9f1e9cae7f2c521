// Money in the sandbox's answers, as JSON text and as the game reads it back: every amount kept
// in coins goes out as the exact decimal, and the game's records read that decimal to the same
// cents, for balances, withdrawal options, withdrawals, their history and the notice list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/framework/json/Record.h"
#include "game/net/protocol/NetUrl.h"
#include "game/net/protocol/ServerRecords.h"
#include "tests/apps/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

struct Amount {
    int cents;
    const char* text;  // as the answer must write it
};
// nlohmann's JSON writes a whole double with ".0", which is as exact.
constexpr Amount kAmounts[] = {{1, "0.01"},   {10, "0.1"},     {30, "0.3"},
                               {125, "1.25"}, {9999, "99.99"}, {100000, "1000.0"}};

std::string SceneOf(const Amount& amount) {
    return "money_" + std::to_string(amount.cents);
}

// The number text of the first `member` in a JSON text.
std::string NumberText(const std::string& json, const std::string& member) {
    const std::string key = "\"" + member + "\":";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) {
        return "(no " + member + ")";
    }
    const std::size_t start = at + key.size();
    return json.substr(start, json.find_first_of(",}]", start) - start);
}

int Cents(double yuan) {
    return static_cast<int>(std::llround(yuan * 100));
}

class MoneyTextTest : public SandboxTest {
protected:
    void SetUp() override {
        auto options = Options();
        auto& rules = options.economy;
        rules.withdrawOptions.clear();
        rules.withdrawMinCoins = 100;
        rules.withdrawDailySumCoins = 100000000;
        for (const Amount& amount : kAmounts) {
            // A scene that pays exactly the amount (in hundredths), and an option that takes it.
            rules.scenes.push_back({SceneOf(amount),
                                    "金额",
                                    std::to_string(amount.cents),
                                    1,
                                    amount.cents,
                                    100,
                                    0,
                                    0,
                                    {}});
            rules.withdrawOptions.push_back({"w" + std::to_string(amount.cents), amount.text,
                                             amount.cents / 100.0, "", 0, 0, 0});
        }
        Start(options);
    }
};

TEST_F(MoneyTextTest, AmountsTravelAsExactDecimalsAndReadBackToTheSameCents) {
    Client lister = LoggedIn("lister");
    const Reply options = lister.Get(NetUrl::getWithdrawDicUrl);
    ASSERT_EQ(options.Code(), 6000) << options.text;
    const auto offered = RecordFromJson<std::vector<WithdrawRecords>>(options.Records());
    ASSERT_EQ(offered.size(), std::size(kAmounts));

    for (std::size_t i = 0; i < std::size(kAmounts); ++i) {
        const Amount& amount = kAmounts[i];
        SCOPED_TRACE(amount.text);
        EXPECT_EQ(NumberText(options.Records()[i].dump(), "withdrawAmount"), amount.text);
        EXPECT_EQ(Cents(offered[i].withdrawAmount), amount.cents);

        Client player = LoggedIn("payee" + std::to_string(amount.cents));
        ASSERT_EQ(player
                      .Get("/scene/reward/v2",
                           {{"sceneCode", SceneOf(amount)}, {"currentQualifyNum", "1"}})
                      .Code(),
                  6000);
        const Reply account = player.Get(NetUrl::userAccountInfoUrl);
        EXPECT_EQ(NumberText(account.text, "cashWithdrawAvailable"), amount.text);
        EXPECT_EQ(NumberText(account.text, "cashTotal"), amount.text);
        const auto info = RecordFromJson<UserAccountInfo>(account.Records());
        EXPECT_EQ(info.cashWithdrawAvailable, amount.cents / 100.0);
        EXPECT_EQ(Cents(info.cashTotal), amount.cents);

        const Reply paid =
            player.Get(NetUrl::postWithdrawUrl, {{"withdrawCode", offered[i].withdrawCode}});
        ASSERT_EQ(paid.Code(), 6000) << paid.text;
        EXPECT_EQ(NumberText(paid.text, "cashAmount"), amount.text);

        const Reply history =
            player.Get(NetUrl::GetAccountV2WithdrawList, {{"page", "1"}, {"size", "10"}});
        EXPECT_EQ(NumberText(history.text, "cashAmount"), amount.text);
        const auto page = RecordFromJson<Withdrawals>(history.Records());
        ASSERT_EQ(page.records.size(), 1u);
        EXPECT_EQ(Cents(page.records[0].cashAmount), amount.cents);

        // The newest withdrawal of all players leads the notice list.
        const Reply notices = player.Get(NetUrl::withdrawPlayList);
        EXPECT_EQ(NumberText(notices.text, "cashAmount"), amount.text);
        const auto lines = RecordFromJson<std::vector<WithdrawPlayList>>(notices.Records());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(Cents(lines[0].cashAmount), amount.cents);
        EXPECT_EQ(lines[0].cashAmount, amount.cents / 100.0);
    }
}

}  // namespace
}  // namespace sandbox_test
