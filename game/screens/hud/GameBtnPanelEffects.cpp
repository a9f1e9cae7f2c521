// The HUD's moving parts: the gain animation, the packet burst, the tap effect and the shaking
// red dots.
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ViewTemplate.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/pools/ParticleTarget.h"
#include "game/framework/utils/Format.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/hud/GameBtnPanel.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIManager.h"

namespace {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
namespace tween = engine::tween;

// The balance text waits for this delay too, so the new amount and the floating gain appear
// together.
constexpr double kGainDelay = 2.0;
constexpr double kGainSeconds = 1.1;
constexpr Vector2 kGainFrom{0.0f, -30.0f};
// This is the height where the text ends, not the distance: from -30 to 70 it climbs 100 units.
constexpr float kGainRise = 70.0f;
constexpr double kPacketSoundDelay = 0.5;
// Longer than the 0.8 second flight and the 2 second particle lifetime set in BurstOn, so the copy
// is not destroyed while those particles are still out.
constexpr double kBurstLife = 3.0;
constexpr double kBurstFlight = 0.8;
constexpr float kBurstEndScale = 0.4f;
constexpr float kTapStartScale = 0.5f;
constexpr double kTapGrowSeconds = 0.4;
constexpr double kTapEffectLife = 1.5;
constexpr float kShakeDegrees = 15.0f;
constexpr double kShakeStep = 0.07;
constexpr int kShakeTimes = 2;
// The dividend rows that light the sign-in dot, and the levels from which they count.
constexpr int kFirstDividendLevelAbove = 4;
// The two limits are compared differently: the first row counts above 4, so from level 5, while
// the second counts from level 20 itself.
constexpr int kSecondDividendLevelFrom = 20;

// With states {1, 0}, index 0 gives true, index 1 gives false and the missing index 2 gives true.
bool ClaimedToday(const std::vector<int>& states, std::size_t index) {
    // A row the tables lack cannot be claimed, so it lights nothing.
    return index >= states.size() || states[index] == 1;
}

// The template's burst (a spray of small packets that the particle target pulls into the
// balance); one is built here, undrawn, only for a view without it.
engine::fx::ParticleSystem* BurstOn(Node* node) {
    // The system found may sit on a child, so its node can differ from the one passed in; the
    // caller goes through burst->node() for that reason.
    if (auto* existing = node->GetComponentInChildren<engine::fx::ParticleSystem>()) {
        return existing;
    }
    auto* burst = node->AddComponent<engine::fx::ParticleSystem>();
    burst->looping = false;
    burst->duration = 1.0;
    // With no steady emission, the particles all come from the single burst of 16 at time 0.
    burst->emissionRate = 0.0f;
    burst->bursts = {{0.0, 16}};
    burst->startLifetime = 2.0f;
    burst->startSpeed = 600.0f;
    burst->spreadDegrees = 180.0f;
    burst->startSize = 60.0f;
    // In world space, particles already released do not get dragged along when the copy itself is
    // moved.
    burst->simulationSpace = engine::fx::SimulationSpace::World;
    return burst;
}

}  // namespace

// ---- gain animation

void GameBtnPanel::OnRefreshUserGlodAnim(float gold) {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        ctrl->StartCoroutine(GainAnimation(gold));
    }
}

engine::Routine GameBtnPanel::GainAnimation(float gold) {
    // The view is fetched after this wait and not before, as it may be gone by then.
    co_await engine::WaitSeconds{kGainDelay};
    OnRefreshUserGlod();
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        co_return;
    }
    engine::ui::Text* text = ctrl->textAddGold;
    Node* node = text->node();
    // The tweens hang on two targets, the move on the node and the fade on the text, so both are
    // cleared. An earlier gain still running would otherwise pull against this one, and its
    // closing callback could hide the text halfway.
    tween::Kill(node);
    tween::Kill(text);
    // The amount has two decimals: 0.3 reads as "+0.30元".
    text->SetText(Format("+{0:N2}元", gold));
    ToolsUi::SetShown(node, true);
    auto& rect = text->rectTransform();
    rect.SetAnchoredPosition(kGainFrom);
    // Sets full opacity again, because the fade of the previous gain left the text transparent.
    text->SetColor(engine::Color{0.95f, 0.17f, 0.16f, 1.0f});
    auto* rectPtr = &rect;
    auto move = tween::AnchorMove(
        node,
        engine::Delegate<Vector2()>::Keyed(node, [rectPtr] { return rectPtr->anchoredPosition(); }),
        engine::Delegate<void(Vector2)>::Keyed(
            node, [rectPtr](Vector2 v) { rectPtr->SetAnchoredPosition(v); }),
        {kGainFrom.x, kGainRise}, kGainSeconds);
    move->SetEase(tween::Ease::OutQuart);
    auto fade = tween::Fade(text, 0.0f, kGainSeconds);
    fade->SetEase(tween::Ease::OutQuart);
    auto sequence = tween::TweenManager::Current().NewSequence();
    // Move and fade run side by side for the same 1.1 seconds, and the text is hidden after both.
    // The callback holds a Ref and not a plain pointer, since the node may be destroyed before the
    // end.
    sequence->Append(move).Join(fade).AppendCallback(engine::Action::Keyed(
        node, [ref = engine::Ref<Node>(node)] { ToolsUi::SetShown(ref.Get(), false); }));
    // Lets the Kill on the node at the next gain reach this whole sequence, its callback included.
    sequence->SetTarget(node);
}

// ---- packet burst

void GameBtnPanel::OnShowPacketEffect() {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !ctrl->RedpacketObj || !ctrl->imgRed) {
        return;
    }
    Node* burstNode = engine::ui::ViewBuilder::Instantiate(ctrl->RedpacketObj, ctrl->imgRed);
    const engine::RenderSystem& screen = engine::RenderSystem::Current();
    // The starting point when there is no UI camera: the burst then begins on its target.
    Vector3 at = ctrl->imgRed->position();
    if (UIManager* ui = UIManager::Instance(); ui && ui->GetCamera()) {
        const Vector3 centre{static_cast<float>(screen.screenWidth()) * 0.5f,
                             static_cast<float>(screen.screenHeight()) * 0.5f, 0.0f};
        const Vector3 world = ui->GetCamera()->ScreenToWorldPoint(centre);
        // The burst starts at the middle of the screen, for example pixel (540, 960) on a 1080 by
        // 1920 screen, but keeps the target's depth.
        at = {world.x, world.y, at.z};
    }
    burstNode->SetPosition(at);
    burstNode->SetLocalScale({1, 1, 1});
    engine::fx::ParticleSystem* burst = BurstOn(burstNode);
    // The target works on the system of its own node.
    auto* aim = burst->node()->AddComponent<ParticleTarget>();
    aim->targetTransform = engine::Ref<Node>(ctrl->imgRed);
    aim->particleSys = engine::Ref<engine::fx::ParticleSystem>(burst);
    // Switched on after the aim has its target and its particle system, so it does not go live
    // half set up.
    burstNode->SetActive(true);
    // The copy itself flies into the balance too, so the burst reads even where particles are
    // not drawn.
    tween::Move(burstNode, ctrl->imgRed->position(), kBurstFlight)->SetEase(tween::Ease::InQuad);
    // Shrinking takes as long as the flight, so the copy reaches the balance at 0.4 of its size.
    tween::Scale(burstNode, kBurstEndScale, kBurstFlight)->SetEase(tween::Ease::InQuad);
    ctrl->StartCoroutine(DestroyLater(engine::Ref<Node>(burstNode), kBurstLife));
    ctrl->StartCoroutine(PacketFlySound());
}

engine::Routine GameBtnPanel::PacketFlySound() {
    // The sound falls inside the 0.8 second flight, shortly before the copy arrives.
    co_await engine::WaitSeconds{kPacketSoundDelay};
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->Play("Audio/PakectFly", false, GlobalConfig::AudioEffectVolume);
    }
}

engine::Routine GameBtnPanel::DestroyLater(engine::Ref<Node> node, double seconds) {
    co_await engine::WaitSeconds{seconds};
    // The node may have gone with its parent during the wait; the Ref then gives null and there is
    // nothing left to destroy.
    if (Node* alive = node.Get()) {
        Node::Destroy(alive);
    }
}

// ---- tap on the picture

Vector2 GameBtnPanel::TapEffectPosition(Vector2 tap, Vector2 screen, Vector2 panel) {
    // Moves the origin from the bottom left corner to the centre, then scales pixels to panel
    // units. On a 1080 by 1920 screen with a 720 by 1280 panel, a tap at (810, 480) gives 270 *
    // 720 / 1080 = 180 and -480 * 1280 / 1920 = -320. The screen size must not be zero.
    return {(tap.x - screen.x / 2.0f) * panel.x / screen.x,
            (tap.y - screen.y / 2.0f) * panel.y / screen.y};
}

void GameBtnPanel::OnClickMB(engine::input::GestureRecognizer* tap) {
    // A tap raised without its recogniser (a script) plays at the screen's centre.
    const engine::RenderSystem& screen = engine::RenderSystem::Current();
    PlayTapEffect(tap ? tap->focus()
                      : Vector2{static_cast<float>(screen.screenWidth()) * 0.5f,
                                static_cast<float>(screen.screenHeight()) * 0.5f});
    // PassNumInAll gives a reference, so this raises the stored count itself.
    ++PlayerDataMgr::Instance().PassNumInAll();
    // Reading the novice flag again is what takes the mark away after a tap.
    SetNovice();
}

void GameBtnPanel::PlayTapEffect(Vector2 screenPoint) {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !ctrl->objDianJiAnim) {
        return;
    }
    Node* root = ctrl->node();
    Node* effect = engine::ui::ViewBuilder::Instantiate(ctrl->objDianJiAnim, root);
    const engine::RenderSystem& screen = engine::RenderSystem::Current();
    // Screen size is the fallback for a root without a rect; the scale in TapEffectPosition is
    // then 1.
    Vector2 panel{static_cast<float>(screen.screenWidth()),
                  static_cast<float>(screen.screenHeight())};
    if (auto* rootRect = engine::ui::RectTransform::Of(root)) {
        panel = {rootRect->rect().width, rootRect->rect().height};
    }
    if (auto* rect = engine::ui::RectTransform::Of(effect)) {
        rect->SetAnchoredPosition(TapEffectPosition(
            screenPoint,
            {static_cast<float>(screen.screenWidth()), static_cast<float>(screen.screenHeight())},
            panel));
    }
    effect->SetActive(true);
    // The effect grows from half to full size in 0.4 seconds and stays until its removal at 1.5.
    effect->SetLocalScale({kTapStartScale, kTapStartScale, 1.0f});
    tween::Scale(effect, 1.0f, kTapGrowSeconds)->SetEase(tween::Ease::OutQuad);
    ctrl->StartCoroutine(DestroyLater(engine::Ref<Node>(effect), kTapEffectLife));
}

// ---- red dots

void GameBtnPanel::JudgeShowRedDot() {
    const std::vector<int>& states = TaskPanelDataMgr::Instance().DailyDividendsTaskState();
    const int level = PlayerDataMgr::Instance().CurLevel();
    // Either row is enough. At level 10 with states {0, 0} the first row lights the dot; with {1,
    // 0} it stays dark until level 20, when the second row begins to count.
    OnShowDailyRedIcon((!ClaimedToday(states, 0) && level > kFirstDividendLevelAbove) ||
                       (!ClaimedToday(states, 1) && level >= kSecondDividendLevelFrom));
}

void GameBtnPanel::OnShowDailyRedIcon(bool show) {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->DailyRedIcon, show);
    TimeMgr* timer = TimeMgr::Instance();
    if (!timer) {
        return;
    }
    const auto shake = engine::Action::Bind<&GameBtnPanel::ShakeDailyRedIcon>(this);
    // Removed whether the dot is shown or hidden: hiding ends the shaking, and showing again does
    // not stack a second task on the first.
    timer->RemoveTask(shake);
    if (show) {
        timer->AddTask(static_cast<float>(RedDotShakeEvery), true, shake, true);
    }
}

void GameBtnPanel::OnShowTaskRedIcon(bool show) {
    GameBtnPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    ToolsUi::SetShown(ctrl->TaskRedIcon, show);
    TimeMgr* timer = TimeMgr::Instance();
    if (!timer) {
        return;
    }
    // A task separate from the daily dot's, so each dot starts and stops shaking without touching
    // the other.
    const auto shake = engine::Action::Bind<&GameBtnPanel::ShakeTaskRedIcon>(this);
    timer->RemoveTask(shake);
    if (show) {
        timer->AddTask(static_cast<float>(RedDotShakeEvery), true, shake, true);
    }
}

void GameBtnPanel::ShakeDailyRedIcon() {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        Shake(ctrl->DailyRedIcon);
    }
}

void GameBtnPanel::ShakeTaskRedIcon() {
    if (GameBtnPanelCtrl* ctrl = Ctrl()) {
        Shake(ctrl->TaskRedIcon);
    }
}

void GameBtnPanel::Shake(Node* icon) {
    if (!icon) {
        return;
    }
    // A shake cut short would leave the icon tilted, so the old tween is ended and the rotation
    // set straight before the new one starts.
    tween::Kill(icon);
    icon->SetLocalRotation(engine::Quaternion::Identity());
    auto sequence = tween::TweenManager::Current().NewSequence();
    // Left, right and back to level take 3 * 0.07 = 0.21 seconds, so the two rounds last 0.42,
    // well within the 10 seconds between shakes. Ending level lets the second round begin without
    // a jump.
    sequence->Append(tween::LocalRotate(icon, {0, 0, -kShakeDegrees}, kShakeStep))
        .Append(tween::LocalRotate(icon, {0, 0, kShakeDegrees}, kShakeStep))
        .Append(tween::LocalRotate(icon, {0, 0, 0}, kShakeStep));
    sequence->SetLoops(kShakeTimes);
    // The icon is named as target so that the Kill above can find this sequence next time.
    sequence->SetTarget(icon);
}
