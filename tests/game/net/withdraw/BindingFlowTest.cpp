// WeChat binding of a guest player against the sandbox: a free account binds to the guest, and
// an account that belongs to another user logs the game in as that user through the one-time
// ticket, with that user's records, balance and withdrawal options loaded.
#include <gtest/gtest.h>

#include "game/framework/json/Record.h"
#include "game/net/WithdrawDataMgr.h"
#include "tests/game/net/withdraw/WithdrawFixture.h"

namespace {

class BindingFlowTest : public WithdrawFlowFixture {
protected:
    void ExpectLoggedInTip() {
        ASSERT_EQ(NetTips::Shown().size(), 1u);
        EXPECT_EQ(NetTips::Shown()[0].kind, NetTip::Kind::Text);
        EXPECT_EQ(NetTips::Shown()[0].text, "登录成功");
    }
};

TEST_F(BindingFlowTest, GuestBindsAFreeWeChatAccountAndKeepsItsOwnRecords) {
    Begin("guest-device-41");
    const std::int64_t guest = UserId();
    EXPECT_TRUE(user().userOpenID.empty()) << "a guest has no WeChat identity";
    Fund(1);

    net().BindToWeChat("free-account.auth1");
    Settle();
    ExpectLoggedInTip();
    EXPECT_EQ(UserId(), guest);
    EXPECT_FALSE(user().userOpenID.empty());
    EXPECT_FLOAT_EQ(LocalBalance(), 0.3f);
    ExpectBalanceIsTheLedger();

    // The account is the guest's now: logging in with it later is the same user.
    EXPECT_EQ(server->Data().LoginWeChat("free-account").userId, guest);
}

TEST_F(BindingFlowTest, BindingAnotherUsersAccountLogsInAsThatUserWithItsRecords) {
    Begin("guest-device-42");
    const std::int64_t guest = UserId();
    // The owner played before: content records on the server and a bubble packet's balance.
    sandbox::Store& store = server->Data();
    const std::int64_t owner = store.LoginWeChat("owner-account").userId;
    ASSERT_NE(owner, guest);
    UserGameContentTwo two;
    two.totalFinishNum = 42;
    two.userWithdrawFrequency = 7;
    UserGameContentThree three;
    three.userLastLoginDay = Tools::getDateName(Tools::GetServerDate());
    three.todayUserWithdrawFrequency = 1;
    store.SetContent(owner, 1, RecordToText(UserGameContentOne{}));
    store.SetContent(owner, 2, RecordToText(two));
    store.SetContent(owner, 3, RecordToText(three));
    ASSERT_TRUE(store.ClaimScene(owner, "pop_reward", 1).accepted);
    WithdrawDataMgr::Instance().m_WithdrawList.clear();
    const std::string guestToken = user().authorizationToken;

    net().BindToWeChat("owner-account.auth2");
    Settle();
    ExpectLoggedInTip();
    EXPECT_EQ(UserId(), owner);
    EXPECT_NE(user().authorizationToken, guestToken);
    EXPECT_FALSE(user().userOpenID.empty());
    EXPECT_EQ(data().m_UserGameContentTwo.totalFinishNum, 42);
    EXPECT_EQ(data().m_UserGameContentTwo.userWithdrawFrequency, 7);
    EXPECT_EQ(data().m_UserGameContentThree.todayUserWithdrawFrequency, 1);
    EXPECT_FLOAT_EQ(LocalBalance(), 0.3f);
    ExpectBalanceIsTheLedger();
    EXPECT_EQ(WithdrawDataMgr::Instance().WithdrawList().size(), 3u);

    // The ticket was good once: the guest stays a guest, the account stays the owner's.
    EXPECT_EQ(store.LoginWeChat("owner-account").userId, owner);
    EXPECT_TRUE(store.UserInfo(guest).openId.empty());
}

}  // namespace
