// The game screen's good-luck packet: painted blocks fill the button towards the goal, and a
// tap on the full button opens the packet.
#include <algorithm>

#include "game/framework/config/GameConfig.h"
#include "game/framework/utils/Format.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/ShowMode.h"
#include "game/screens/main/UiMainPanel.h"

void UiMainPanel::CountPaintedBlock() {
    if (m_MainState != GlobalEnum::MainState::OnLevel || !PaintRootPort::IsInstalled() ||
        !PaintRootPort::Current().CurrentItem()) {
        return;
    }
    if (ShowMode* show = ShowMode::Existing(); show && show->replaying()) {
        return;
    }
    // Counted at once; uploaded at the picture's end, on leaving it and with the packet.
    PlayerDataMgr::Instance().OnChangeRedProgress();
    RefreshGoodLucky();
}

void UiMainPanel::RefreshGoodLucky() {
    const int painted = PlayerDataMgr::Instance().m_UserGameContentOne.paintNum;
    if (painted < GameConfig::BoxMax) {
        m_GoodLuckyCounted = false;  // the reward was taken: the next full counter counts again
    }
    if (!m_Ctrl) {
        return;
    }
    const float filled = std::clamp(
        static_cast<float>(painted) / static_cast<float>(GameConfig::BoxMax), 0.0f, 1.0f);
    if (m_Ctrl->GoodLuckyProgress) {
        m_Ctrl->GoodLuckyProgress->SetFillAmount(filled);
    }
    if (m_Ctrl->GoodLuckyText) {
        m_Ctrl->GoodLuckyText->SetText(
            painted >= GameConfig::BoxMax
                ? std::string("领取")
                : Format("{0}/{1}", std::min(painted, GameConfig::BoxMax), GameConfig::BoxMax));
    }
}

void UiMainPanel::OnUserAccountInfoRefresh() {
    // A confirmed good-luck reward empties the counter and then refreshes the account.
    RefreshGoodLucky();
}

void UiMainPanel::OnGoodLuckyBtnClick() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int painted = player.m_UserGameContentOne.paintNum;
    GameScreenSeams& seams = GameScreenSeams::Current();
    if (painted < GameConfig::BoxMax) {
        seams.ShowTextTip(Format("再涂{0}块即可领取吉祥红包", GameConfig::BoxMax - painted));
        return;
    }
    seams.OpenRedPacket(GlobalEnum::AdsType::GoodLucky, "吉祥红包");
    if (!m_GoodLuckyCounted) {
        m_GoodLuckyCounted = true;
        player.OnChangeTodayPropitiousRedNum();
        player.OnChangePropitiousRedNum();
        player.SaveUserConentThree();
        player.SaveUserConentTwo();
    }
    SaveRedProgress();
    RefreshGoodLucky();
}

void UiMainPanel::SaveRedProgress() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if (player.m_UserGameContentOne.paintNum == m_PaintNumSaved) {
        return;
    }
    m_PaintNumSaved = player.m_UserGameContentOne.paintNum;
    player.SaveUserConentOne();
}
