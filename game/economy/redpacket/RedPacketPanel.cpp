/*
 * Runs a red packet from the unopened view to its amount. OnOpen picks the view from the kind and
 * title: a title that already holds an amount goes straight to one of the PanelStateGet methods,
 * while the remaining kinds subscribe to the amount events and wait. Those methods set goldNum and
 * the label, then share ShowGot for the views, analytics and end position. m_shown guards against
 * a second open and against amounts that arrive late, and m_Param must be set before the title
 * helpers run.
 */
#include "game/economy/redpacket/RedPacketPanel.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/tween/NodeTweens.h"
#include "game/analytics/CAnalytics.h"
#include "game/analytics/MD.h"
#include "game/economy/CZelmor.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Money.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"

namespace {

using Color = GlobalEnum::DebugColor;
using Ads = GlobalEnum::AdsType;

constexpr const char* kNoviceKey = "isNoviceRedPacket_Pref";
constexpr const char* kNoviceOpenKey = "isNoviceRedPacketOpen_Pref";
// One full turn of the light rays.
constexpr double kRaySeconds = 5.2;
// The close button is hidden once more after this long.
constexpr float kCloseAgainDelay = 2.0f;

// Serves only the log in OnOpen: a title outside this list that is no number is reported but still
// used.
bool IsCaption(const std::string& title) {
    return title == "新人红包" || title == "恭喜获得" || title == "在线红包" ||
           title == "气泡红包" || title == "吉祥红包";
}

}  // namespace

// Clears the stored action before running it, so a nested call finds nothing to run. The local
// copy keeps the action alive meanwhile.
void RedPacketPanelParam::RunOnce(engine::Action& action) {
    if (action) {
        const engine::Action run = action;
        action = {};
        run();
    }
}

void RegisterRedPacketKinds() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    UIBasePanelCtrl::RegisterKind<RedPacketPanelCtrl>("RedPacketPanelCtrl");
}

void RedPacketPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    using engine::ui::Text;
    UnGet_obj = view.RequireNode("UnGet_obj");
    Get_obj = view.RequireNode("Get_obj");
    Pop_obj = view.RequireNode("Pop_obj");
    OnClickNumPanel = view.RequireNode("OnClickNumPanel");
    RedNumText = view.Require<Text>("RedNumText");
    TitleText = view.Require<Text>("TitleText");
    OnClickTitleText = view.Require<Text>("OnClickTitleText");
    OnClickPlayAdBtn = view.Require<Button>("OnClickPlayAdBtn");
    OnClickCloseBtn = view.Require<Button>("OnClickCloseBtn");
    OnClickClosePlayAdBtn = view.Require<Button>("OnClickClosePlayAdBtn");
    GetBtn = view.Require<Button>("GetBtn");
    AcceptBtn = view.Require<Button>("AcceptBtn");
    CloseBtn_01 = view.Require<Button>("CloseBtn_01");
    CloseBtn_02 = view.Require<Button>("CloseBtn_02");
    Bottom_GetBtn = view.Require<Button>("Bottom_GetBtn");
    Bottom_PopBtn = view.Require<Button>("Bottom_PopBtn");
    CloseBtn_Pop = view.Require<Button>("CloseBtn_Pop");
    BottomCloseBtn = view.Require<Button>("BottomCloseBtn");
    imgVideoIcon = view.RequireNode("imgVideoIcon");
    objNovice = view.RequireNode("objNovice");
    objNoviceSX = view.RequireNode("objNoviceSX");
    LightUnGetRect = view.RequireNode("LightUnGetRect");
    LightGotRect = view.RequireNode("LightGotRect");
    NotFreeColor = view.RequireNode("NotFreeColor");
    NewUserColor = view.RequireNode("NewUserColor");
}

RedPacketPanel::RedPacketPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::RedPacketPanel), std::move(param)) {
    RegisterRedPacketKinds();
}

// The delayed hide holds a bare pointer to this panel and may still be waiting when the panel is
// destroyed.
RedPacketPanel::~RedPacketPanel() {
    if (TimeMgr* timer = TimeMgr::Instance()) {
        timer->RemoveTask(engine::Action::Bind<&RedPacketPanel::HideCloseAgain>(this));
    }
}

RedPacketPanelCtrl* RedPacketPanel::Ctrl() const {
    return dynamic_cast<RedPacketPanelCtrl*>(mCtrlBase.Get());
}

bool RedPacketPanel::isNoviceRedPacket() {
    return StoreBackend::FirstRead(kNoviceKey);
}

bool RedPacketPanel::isNoviceRedPacketOpen() {
    return StoreBackend::FirstRead(kNoviceOpenKey);
}

long long RedPacketPanel::WithdrawableHundredths(float yuan) {
    return money::ShareHundredths(static_cast<double>(yuan));
}

// Takes hundredths, not yuan: 36 reads "0.36" followed by the smaller unit sign.
std::string RedPacketPanel::AmountText(long long hundredths) {
    return FormatNumber(money::Yuan(hundredths), "0.00") + "<size=140>元</size>";
}

// Falls back to the None position while no packet has been opened yet.
std::string RedPacketPanel::Position() const {
    return CZelmor::GetAdShowPosition(m_Param ? m_Param->_mType : Ads::None);
}

// The whole title must be consumed: "36" gives 36, while "0.36" stops at the point and gives
// nothing. Empty, overflowing or space-led titles give nothing either.
std::optional<int> RedPacketPanel::WholeTitle() const {
    const std::string& title = m_Param->Title;
    int value = 0;
    const auto [end, error] = std::from_chars(title.data(), title.data() + title.size(), value);
    if (error == std::errc{} && end == title.data() + title.size() && !title.empty()) {
        return value;
    }
    return std::nullopt;
}

// Also accepts whole numbers, so callers that tell the two apart must try WholeTitle first. The
// finite test is needed because from_chars reads "inf" and "nan" as valid.
std::optional<float> RedPacketPanel::NumberTitle() const {
    const std::string& title = m_Param->Title;
    float value = 0;
    const auto [end, error] = std::from_chars(title.data(), title.data() + title.size(), value);
    if (error == std::errc{} && end == title.data() + title.size() && !title.empty() &&
        std::isfinite(value)) {
        return value;
    }
    return std::nullopt;
}

void RedPacketPanel::PlayClip(const std::string& clip) {
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->Play(clip, false, GlobalConfig::AudioBgmVolume);
    }
}

void RedPacketPanel::OnOpen(UIOpenParam param) {
    auto packet = ParamAs<RedPacketPanelParam>(param);
    // Tested before the base open, so a refused open leaves the shown packet untouched.
    if (m_shown) {
        // Opening over a shown packet would drop its pending actions and its amount.
        Tools::Debug(Color::Yellow, "red-packet panel already shown; ignored the open of " +
                                        std::string(packet ? EnumName(packet->_mType) : "?"));
        return;
    }
    UIBasePanel::OnOpen(param);
    RedPacketPanelCtrl* ctrl = Ctrl();
    // m_shown is still false here, so a later open can try again.
    if (!ctrl) {
        return;
    }
    // The caller's own object is kept, not a copy: RunOnce clears the actions in it. A parameter
    // of another type gives a default packet.
    m_Param = packet ? packet : std::make_shared<RedPacketPanelParam>();
    m_shown = true;
    m_novicePending = false;
    // An amount from an earlier packet must not be carried into one that is still unopened.
    goldNum = 0.0f;
    if (!m_Param->Title.empty() && !IsCaption(m_Param->Title) && !NumberTitle()) {
        Tools::Debug(Color::Yellow,
                     "red-packet title is neither a caption nor an amount: " + m_Param->Title);
    }

    beginTime = engine::Time::Current().time;
    const int level = PlayerDataMgr::Instance().TotalFinishNum();
    MD::pageview_open("redenvelope", level);
    MD::reward_location("hongbaoPanel", level);

    AttachTaps(true);
    ToolsUi::SetShown(ctrl->objNovice, isNoviceRedPacket());
    ToolsUi::SetShown(ctrl->CloseBtn_02->node(), false);
    ToolsUi::SetShown(ctrl->CloseBtn_01->node(), false);

    // The cases that return skip everything after the switch: the amount subscriptions, InitPanel,
    // the delayed hide, the light rays and OpenAction.
    switch (m_Param->_mType) {
        case Ads::Task:
        case Ads::Daily:
        case Ads::Achieve:
        case Ads::Bubble:
        case Ads::DailyDividends:
            // Whole numbers are tried first, because NumberTitle would accept them too and scale
            // them by 100. A decimal title is rounded, not cut: 0.29 as a float times 100 falls
            // just under 29, and cutting it would show 28.
            if (const auto whole = WholeTitle()) {
                Tools::Debug(Color::Normal, "刷新数据PanelStateGet");
                PanelStateGet(*whole);
            } else if (const auto amount = NumberTitle()) {
                // A credited amount in yuan ("0.36"): show it. Left unopened, its open button
                // would ask for another video and pay the packet twice.
                PanelStateGetPop(
                    static_cast<int>(std::llround(static_cast<double>(*amount) * 100)));
            }
            return;
        case Ads::PopRedPacket:
            // A title with a number means the bubble was already credited; only other titles show
            // the bubble view.
            if (const auto whole = WholeTitle()) {
                PanelStateGet(*whole);
            } else if (const auto amount = NumberTitle()) {
                // A credited bubble amount in yuan: show it, not the bubble again.
                PanelStateGetPop(
                    static_cast<int>(std::llround(static_cast<double>(*amount) * 100)));
            } else {
                ToolsUi::SetShown(ctrl->Pop_obj, true);
                ToolsUi::SetShown(ctrl->UnGet_obj, false);
                ToolsUi::SetShown(ctrl->Get_obj, false);
            }
            return;
        case Ads::OnClickNum:
            // An amount here goes through PanelStateGet1, which applies the share, unlike the
            // decimal titles above.
            if (const auto amount = NumberTitle()) {
                PanelStateGet1(*amount);
                return;
            }
            PlayClip("Audio/RedEnvelopeComes");
            {
                PlayerDataMgr& player = PlayerDataMgr::Instance();
                // Counts and saves this opening before choosing the close button. Openings 1 to 4
                // show the plain one; the 5th, 10th and so on show OnClickClosePlayAdBtn instead.
                const int opened = ++player.OpenRedPackNum();
                player.SaveUserConentOne();
                const bool watchToClose = opened % 5 == 0;
                ToolsUi::SetShown(ctrl->OnClickCloseBtn->node(), !watchToClose);
                ToolsUi::SetShown(ctrl->OnClickClosePlayAdBtn->node(), watchToClose);
            }
            ToolsUi::SetShown(ctrl->OnClickNumPanel, true);
            ToolsUi::SetShown(ctrl->Pop_obj, false);
            ToolsUi::SetShown(ctrl->UnGet_obj, false);
            ToolsUi::SetShown(ctrl->Get_obj, false);
            return;
        default:
            break;
    }

    // Subscribed before OpenAction runs further down, so an amount raised from inside that action
    // is not missed.
    ListenToAmounts();
    InitPanel();
    ToolsUi::SetShown(ctrl->CloseBtn_01->node(), false);
    // The delayed hide is only needed once the free packet has been taken; the destructor removes
    // it if it is still waiting.
    if (PlayerDataMgr::Instance().hasFristShowAdFree()) {
        TimeMgr::Instance()->AddTask(kCloseAgainDelay, false,
                                     engine::Action::Bind<&RedPacketPanel::HideCloseAgain>(this));
    }
    StartLightRays();
    // Runs after InitPanel, so an action that delivers the amount at once is not covered again by
    // the unopened view.
    RedPacketPanelParam::RunOnce(m_Param->OpenAction);
    PlayClip("Audio/RedEffect");
}

void RedPacketPanel::ResetPanel() {
    RedPacketPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    // The first call remembers the label's own text; later calls put it back over whatever
    // InitPanel wrote for the last packet.
    if (!m_titleKept) {
        m_titleKept = true;
        m_builtTitle = ctrl->TitleText->text();
    }
    ctrl->TitleText->SetText(m_builtTitle);
    ToolsUi::SetShown(ctrl->UnGet_obj, true);
    ToolsUi::SetShown(ctrl->Get_obj, false);
    ToolsUi::SetShown(ctrl->Pop_obj, false);
    ToolsUi::SetShown(ctrl->OnClickNumPanel, false);
    ToolsUi::SetShown(ctrl->objNovice, false);
    ToolsUi::SetShown(ctrl->objNoviceSX, false);
}

// May fire after the panel has closed, so it checks the controller and only touches the button's
// visibility.
void RedPacketPanel::HideCloseAgain() {
    if (RedPacketPanelCtrl* ctrl = Ctrl()) {
        ToolsUi::SetShown(ctrl->CloseBtn_01->node(), false);
    }
}

// Uses the controller unchecked; OnOpen has tested it before calling.
void RedPacketPanel::ListenToAmounts() {
    RedPacketPanelCtrl* ctrl = Ctrl();
    ctrl->AutoRelease(EventManager::OnGetRedpacket().Subscribe(
        engine::Delegate<void(int)>::Bind<&RedPacketPanel::OnGetRedpacket>(this)));
    ctrl->AutoRelease(EventManager::OnGetRedPacketNum().Subscribe(
        engine::Delegate<void(float)>::Bind<&RedPacketPanel::OnGetRedPacketNum>(this)));
    ctrl->AutoRelease(EventManager::OnNetTipShown().Subscribe(
        engine::Delegate<void(const NetTip&)>::Bind<&RedPacketPanel::OnNetTipShown>(this)));
}

// An answer can come after the player has closed the packet; showing it then would switch views
// and report an amount for a packet no longer on screen.
void RedPacketPanel::OnGetRedpacket(int num) {
    if (!m_shown) {
        Tools::Debug(Color::Yellow, "red-packet amount after the panel closed; ignored");
        return;
    }
    PanelStateGet(num);
}

void RedPacketPanel::OnGetRedPacketNum(float num) {
    if (!m_shown) {
        Tools::Debug(Color::Yellow, "red-packet amount after the panel closed; ignored");
        return;
    }
    // The answer ends a novice request under way.
    m_novicePending = false;
    PanelStateGet1(num);
}

// The refusal is recognised by the exact tip text, so a change of that wording must be made here
// too. Other tips leave the request pending.
void RedPacketPanel::OnNetTipShown(const NetTip& tip) {
    // A refused novice reward may be asked for again.
    if (tip.text == "奖励分发失败") {
        m_novicePending = false;
    }
}

void RedPacketPanel::StartLightRays() {
    // The loops are endless, so starting them again on a reopening would stack a second set on the
    // same nodes.
    if (IsRotate) {
        return;
    }
    IsRotate = true;
    RedPacketPanelCtrl* ctrl = Ctrl();
    for (engine::Node* light : {ctrl->LightUnGetRect, ctrl->LightGotRect}) {
        // A full turn ends at its starting angle. FastBeyond360 makes the node travel all 360
        // degrees, and the linear ease with Restart joins one turn to the next without a visible
        // jump.
        engine::tween::LocalRotate(light, {0.0f, 0.0f, -360.0f}, kRaySeconds,
                                   engine::tween::RotateMode::FastBeyond360)
            ->SetEase(engine::tween::Ease::Linear)
            .SetLoops(engine::tween::kInfiniteLoops, engine::tween::LoopType::Restart);
    }
}

// The flag is raised only when an ad was really asked for.
void RedPacketPanel::ShowNative() {
    CZelmor& zelmor = CZelmor::Instance();
    if (zelmor.IsAvailableNative()) {
        zelmor.ShowNativeAD();
        zelmor.nativeIsShowed = true;
    }
}

// Sets up the unopened view and reports it to analytics and the end-position listeners.
void RedPacketPanel::InitPanel() {
    RedPacketPanelCtrl* ctrl = Ctrl();
    ToolsUi::SetShown(ctrl->UnGet_obj, true);
    ToolsUi::SetShown(ctrl->Get_obj, false);
    ToolsUi::SetShown(ctrl->CloseBtn_01->node(), false);
    CAnalytics& analytics = CAnalytics::Instance();
    analytics.OnPacketOpen(Position());
    const bool freeTaken = PlayerDataMgr::Instance().hasFristShowAdFree();
    ToolsUi::SetShown(ctrl->imgVideoIcon, freeTaken);
    // Until the free packet is taken the novice title replaces the caller's, and the video icon
    // stays hidden.
    ctrl->TitleText->SetText(freeTaken ? m_Param->Title : "新人红包");
    switch (m_Param->_mType) {
        case Ads::Task:
            analytics.OnIntersPageRequest("daily_task_packet");
            break;
        case Ads::Daily:
            analytics.OnIntersPageRequest("checkin_packet");
            break;
        case Ads::Achieve:
            analytics.OnIntersPageRequest("achievement_task_packet");
            break;
        default:
            break;
    }
    ShowNative();
    EventManager::OnAddEndPos().BroadCastEvent(OpenPanelGetEndPosType(m_Param->_mType));
}

// The last step shared by the three PanelStateGet methods. The caller must have set the label
// already: the amount here goes only to analytics.
void RedPacketPanel::ShowGot(float amount) {
    RedPacketPanelCtrl* ctrl = Ctrl();
    ToolsUi::SetShown(ctrl->UnGet_obj, false);
    ToolsUi::SetShown(ctrl->Get_obj, true);
    ToolsUi::SetShown(ctrl->objNovice, isNoviceRedPacket());
    ToolsUi::SetShown(ctrl->objNoviceSX, isNoviceRedPacketOpen());
    ToolsUi::SetShown(ctrl->CloseBtn_01->node(), false);
    CAnalytics::Instance().OnPacketGot(Position(), amount);
    CZelmor::Instance().hasLogFirstRewardShouldShow = false;
    CAnalytics::Instance().OnIntersPageRequest("packet_got");
    ShowNative();
    EventManager::OnAddEndPos().BroadCastEvent(ClosePanelGetEndPosType(m_Param->_mType));
}

void RedPacketPanel::PanelStateGet(int num) {
    if (!Ctrl()) {
        return;
    }
    Tools::Debug(Color::Normal, "刷新数据PanelStateGet:" + std::string(EnumName(m_Param->_mType)));
    // The argument counts hundredths, so 36 is kept as 0.36.
    goldNum = static_cast<float>(num) / 100.0f;
    Ctrl()->RedNumText->SetText(Format("{0:N2}<size=140>元</size>", num));
    ShowGot(goldNum);
}

void RedPacketPanel::PanelStateGet1(float num) {
    if (!Ctrl()) {
        return;
    }
    Tools::Debug(Color::Normal, Format("PanelStateGet1=={0}", num));
    // Two separate reductions of the same input: goldNum takes the plain factor, so 0.36 becomes
    // about 0.3, while the label is worked out in whole hundredths from the full amount. Passing
    // goldNum to the label would reduce it twice.
    goldNum = num * 0.8333f;
    Ctrl()->RedNumText->SetText(AmountText(WithdrawableHundredths(num)));
    ShowGot(goldNum);
}

// For amounts already credited: 36 hundredths show as 0.36 with no share taken off, which is why
// decimal titles come here and not to PanelStateGet1.
void RedPacketPanel::PanelStateGetPop(int num) {
    if (!Ctrl()) {
        return;
    }
    goldNum = static_cast<float>(num) / 100.0f;
    Ctrl()->RedNumText->SetText(AmountText(num));
    ShowGot(goldNum);
}
