/*
 * Runs one bubble from Show to its end. Show starts the drift, the endless pulse and a life timer;
 * a tap or the timer then leads to OnDestroyBubble, which undoes all three before it tells
 * listeners and destroys the node. Two flags make that ending happen at most once per Show.
 */
#include "game/screens/main/Bubble.h"

#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/screens/main/GameScreenSeams.h"

void Bubble::Show(int id, engine::Vector2 from, engine::Vector2 to) {
    m_id = id;
    m_shown = true;
    m_destroyed = false;
    engine::Node* self = node();
    engine::ui::RectTransform::Ensure(self).SetAnchoredPosition(from);
    self->SetLocalScale({1, 1, 1});
    self->SetActive(true);
    if (auto* button = self->GetComponent<engine::ui::Button>()) {
        const auto click = engine::Action::Bind<&Bubble::OnBubbleClick>(this);
        // Removing first keeps a repeated Show from leaving two handlers, which would answer one
        // tap twice.
        button->RemoveOnClick(click);
        button->AddOnClick(click);
    }
    engine::tween::LocalMove(self, {to.x, to.y, 0}, LifeSeconds)
        ->SetEase(engine::tween::Ease::InOutSine);
    engine::tween::Scale(self, PulseScale, PulseSeconds)
        ->SetLoops(engine::tween::kInfiniteLoops, engine::tween::LoopType::Yoyo)
        .SetEase(engine::tween::Ease::InOutSine);
    TimeMgr::Instance()->AddTask(LifeSeconds, false,
                                 engine::Action::Bind<&Bubble::OnLifeOver>(this));
}

void Bubble::OnBubbleClick() {
    if (m_destroyed) {
        return;
    }
    GameScreenSeams& seams = GameScreenSeams::Current();
    seams.Report("OnBubblePacketClick", "");
    seams.OpenRedPacket(GlobalEnum::AdsType::PopRedPacket, "气泡红包");
    OnDestroyBubble();
}

void Bubble::OnLifeOver() {
    OnDestroyBubble();
}

void Bubble::OnDestroyBubble() {
    if (m_destroyed || !m_shown) {
        return;
    }
    // Set before the broadcast and the node's destruction, so a listener that ends the bubble
    // again, or OnDestroy, finds the work done.
    m_destroyed = true;
    Detach();
    node()->SetActive(false);
    EventManager::OnHappinessDestroy().BroadCastEvent(m_id);
    engine::Node::Destroy(node());
}

void Bubble::Detach() {
    engine::tween::Kill(node());
    // Asks for the existing manager only, so teardown does not create a new one just to remove a
    // task.
    if (TimeMgr* timers = TimeMgr::Existing()) {
        timers->RemoveTask(engine::Action::Bind<&Bubble::OnLifeOver>(this));
    }
    if (auto* button = node()->GetComponent<engine::ui::Button>()) {
        button->RemoveOnClick(engine::Action::Bind<&Bubble::OnBubbleClick>(this));
    }
}

void Bubble::OnDestroy() {
    // Gone with its view (the panel's view destroyed): nothing is left to tell.
    if (m_shown && !m_destroyed) {
        // Stops the tweens, timer and click but raises no event, unlike OnDestroyBubble.
        m_destroyed = true;
        Detach();
    }
}
