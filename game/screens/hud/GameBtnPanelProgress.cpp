// The picture-progress red packet and the withdrawal notices of the HUD.
#include <cmath>
#include <random>

#include "engine/render/RenderSystem.h"
#include "engine/tween/NodeTweens.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/net/CWebRequest.h"
#include "game/net/NetworkManager.h"
#include "game/net/protocol/NetUrl.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "game/screens/hud/HudFigures.h"
#include "game/ui/ToolsUi.h"

namespace {

using Color = GlobalEnum::DebugColor;

// The draw covers 0.3 up to, but not including, 300; rounding to hundredths afterwards can still
// yield 300.00.
constexpr float kNoticeLeast = 0.3f;
constexpr float kNoticeMost = 300.0f;

// Turns on the first `shown` children and turns off the others, so the same group serves a bar
// that grew or one that started again. Zero hides the whole group.
void ShowMarkers(engine::Node* group, int shown) {
    if (!group) {
        return;
    }
    for (std::size_t i = 0; i < group->childCount(); ++i) {
        ToolsUi::SetShown(group->GetChild(i), static_cast<int>(i) < shown);
    }
}

}  // namespace

// ---- progress packet

void GameBtnPanel::setAchedule() {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // Up to 11 finished pictures the bar has three steps; from 12 on it has five, counted from 12.
    // So 7 gives 1 of 3, 12 an empty five-step bar and 14 gives 2 of 5.
    const hud::ScheduleBar bar = hud::ScheduleBarFor(PlayerDataMgr::Instance().TotalFinishNum());
    ToolsUi::SetShown(ctrl->objChildTwobg, !bar.longCycle);
    ToolsUi::SetShown(ctrl->objChildFinishTwo, !bar.longCycle);
    ToolsUi::SetShown(ctrl->objChildFourbg, bar.longCycle);
    ToolsUi::SetShown(ctrl->objChildFinishFour, bar.longCycle);
    // The casts prevent integer division, which would give 0 for every part-filled bar: 2 of 5
    // must fill 0.4. `steps` is 3 or 5, so the divisor is never zero.
    ctrl->imgSchedule->SetFillAmount(static_cast<float>(bar.filled) /
                                     static_cast<float>(bar.steps));
    ShowMarkers(bar.longCycle ? ctrl->objChildFinishFour : ctrl->objChildFinishTwo, bar.filled);
}

// Claims fall due at 3, 6, 9 and 12 finished pictures, then at 17, 22 and so on. At 12 the claim
// still counts three steps although setAchedule already shows the empty five-step bar.
void GameBtnPanel::GetScheduleCold() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int finished = player.TotalFinishNum();
    const hud::ScheduleClaim claim = hud::ScheduleClaimFor(finished);
    Tools::Debug(Color::Normal, Format("领取礼物：开始领取{0},保存的红包进度：{1}", finished,
                                       player.syntheticNum()));
    if (!claim.due) {
        return;
    }
    // The cycle's steps are stored and saved before the request goes out, so this record does not
    // depend on a reply arriving.
    player.syntheticNum() = claim.steps;
    player.SaveUserConentOne();
    Tools::Debug(Color::Normal, Format("领取礼物：可以领取礼物：{0},保存的红包进度：{1}", finished,
                                       player.syntheticNum()));
    NetworkManager::Instance().GetScheduleRedNum(
        engine::Delegate<void(float)>::Bind<&GameBtnPanel::OnScheduleReward>(this));
}

void GameBtnPanel::OnScheduleReward(float yuan) {
    // Kept even when there is no view, because GetRed later passes this amount to the balance
    // animation.
    scheduleGold_ = yuan;
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    SetNoviceTX();
    // Must follow SetNoviceTX, so that this object ends up hidden whatever that call did to it.
    ToolsUi::SetShown(ctrl->objNoviceTX, false);
    ToolsUi::SetShown(ctrl->objScheduleRed, true);
    ctrl->textScheduleGold->SetText(Format("{0:N2}<size=150>元</size>", yuan));
}

void GameBtnPanel::GetRed() {
    GameBtnPanelCtrl* ctrl = Ctrl();
    // Only a packet on show is taken: a bare bar has nothing to give.
    if (!ctrl || !ctrl->objScheduleRed->activeSelf()) {
        return;
    }
    // Hidden before the payout steps, so a second tap fails the activeSelf test above and cannot
    // play the same packet twice.
    ToolsUi::SetShown(ctrl->objScheduleRed, false);
    NetworkManager::Instance().GetUserAccountInfo();
    OnShowPacketEffect();
    OnRefreshUserGlodAnim(scheduleGold_);
}

// ---- withdrawal notices

const std::vector<std::string>& GameBtnPanel::nameList() {
    // "小确幸" twice, as the list has always had it.
    static const std::vector<std::string> names{"小确幸",     "涂色达人", "阳光彩虹",   "喵星人",
                                                "画画的小熊", "柠檬不酸", "快乐每一天", "小确幸",
                                                "星河滚烫",   "晚风温柔", "桃子汽水",   "一只猫",
                                                "云朵棉花糖", "向日葵",   "追光少年"};
    return names;
}

void GameBtnPanel::OnShowNotice(const std::vector<WithdrawPlayList>& list) {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // A new list replaces what is left of the queue; an empty one leaves the remaining notices in
    // place.
    if (!list.empty()) {
        m_NoticeDataList = list;
    }
    // A made-up notice still on its way is overtaken.
    ++m_noticeGeneration;
    ToolsUi::SetShown(ctrl->NoticeObj, true);
    ShowNextNotice();
}

void GameBtnPanel::ShowNextNotice() {
    // A closed HUD lets the chain end; the next opening asks for the list again.
    if (!m_shown) {
        return;
    }
    if (m_NoticeDataList.empty()) {
        MakeUpNotice();
        return;
    }
    // Copied, not referenced: the erase below moves the later notices forward, and a reference
    // would no longer mean this one.
    const WithdrawPlayList next = m_NoticeDataList.front();
    m_NoticeDataList.erase(m_NoticeDataList.begin());
    ShowNoticeOf(next.userName, next.cashAmount);
}

void GameBtnPanel::ShowNoticeOf(const std::string& name, float amount) {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    const std::string text = hud::NoticeText(name, amount);
    ctrl->NoticeText->SetText(text);
    engine::Node* node = ctrl->NoticeText->node();
    // Stops the previous roll first, so two motions never pull at the same node and the position
    // read next is settled.
    engine::tween::Kill(node);
    const engine::Vector3 at = node->localPosition();
    if (hud::NoticeRolls(text)) {
        const float screenWidth = static_cast<float>(engine::RenderSystem::Current().screenWidth());
        // Handing ShowNextNotice to the roll is what keeps the notices coming one after another.
        ToolsUi::TextRollAnimation({screenWidth, at.y, at.z}, node, ctrl->NoticeMaskRect,
                                   engine::Action::Bind<&GameBtnPanel::ShowNextNotice>(this));
    } else {
        node->SetLocalPosition({0.0f, at.y, at.z});
    }
}

// A draw of 12.3456 becomes 1234.56, rounds to 1235 and returns as 12.35.
float GameBtnPanel::RandomNoticeAmount() {
    std::uniform_real_distribution<float> amounts(kNoticeLeast, kNoticeMost);
    // Hundredths, halves to even (the default rounding mode).
    return static_cast<float>(std::nearbyint(static_cast<double>(amounts(m_random)) * 100.0) /
                              100.0);
}

void GameBtnPanel::MakeUpNotice() {
    Tools::Debug(Color::Normal, "昵称：开始调用接口");
    // Drawn before the request, so the reply and the fallback show the same amount.
    const float amount = RandomNoticeAmount();
    // The callback keeps this number and acts only while it is still the latest. If this request
    // is 5 and OnShowNotice then moves the counter to 6, the late reply is dropped.
    const int generation = ++m_noticeGeneration;
    CWebRequest::Instance()->GetQueues(
        {}, NetUrl::GetTXUserName,
        WebSaveQueBack::Keyed(this, [this, amount, generation](webRet wrj, std::any) {
            if (generation != m_noticeGeneration) {
                return;
            }
            std::vector<GetTXUserName> names;
            if (wrj.ok() && wrj.records.is_array()) {
                try {
                    // A throw leaves `names` empty, so an unreadable list takes the same fallback
                    // as a failed request or an empty list.
                    names = ServerRecordFromJson<std::vector<GetTXUserName>>(wrj.records);
                } catch (const std::exception& e) {
                    Tools::Debug(Color::Red,
                                 std::string("nickname list does not read: ") + e.what());
                }
            }
            GameBtnPanelCtrl* ctrl = Ctrl();
            if (names.empty() || !ctrl) {
                if (ctrl) {
                    ctrl->StartCoroutine(NoticeFallback(amount, generation));
                }
                return;
            }
            // The upper bound is inclusive, and the empty case has returned above; with no names,
            // size() - 1 would wrap to a huge index.
            std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
            const GetTXUserName& chosen = names[pick(m_random)];
            // Without an address the head picture already on show stays.
            if (!chosen.getHeadImgUrl.empty()) {
                NetworkManager::Instance().LoadAvatar(ctrl->imgPlayerHead, chosen.getHeadImgUrl);
            }
            ShowNoticeOf(chosen.nickname, amount);
        }));
}

engine::Routine GameBtnPanel::NoticeFallback(float amount, int generation) {
    co_await engine::WaitSeconds{NicknameFallbackDelay};
    // Checked again because a newer notice may have started during the wait.
    if (generation != m_noticeGeneration) {
        co_return;
    }
    const std::vector<std::string>& names = nameList();
    // Each entry is equally likely, so the name listed twice comes up 2 times in 15.
    std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
    ShowNoticeOf(names[pick(m_random)], amount);
}
