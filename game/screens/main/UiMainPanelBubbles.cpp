// The game screen's bubble packets: while a picture is painted a bubble now and then drifts
// across the painting area, one at a time, on the frame timer.
#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewTemplate.h"
#include "game/framework/core/TimeMgr.h"
#include "game/screens/main/Bubble.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/UiMainPanel.h"

namespace {

// Bubbles keep this far inside the painting area's edges.
constexpr float kEdgeMargin = 40.0f;

}  // namespace

Bubble* UiMainPanel::bubble() const {
    Bubble* live = m_Bubble.Get();
    return live && !live->destroyed() ? live : nullptr;
}

bool UiMainPanel::bubblesScheduled() const {
    TimeMgr* timers = TimeMgr::Existing();
    return timers && timers->ContainsTask(engine::Action::Bind<&UiMainPanel::SpawnBubble>(
                         const_cast<UiMainPanel*>(this)));
}

void UiMainPanel::StartBubbles() {
    StopBubbles();
    m_BubblesOn = true;
    TimeMgr::Instance()->AddTask(Bubble::FirstDelay, false,
                                 engine::Action::Bind<&UiMainPanel::SpawnBubble>(this));
}

void UiMainPanel::StopBubbles() {
    // Off first, so the live bubble's destruction schedules nothing.
    m_BubblesOn = false;
    if (TimeMgr* timers = TimeMgr::Existing()) {
        timers->RemoveTask(engine::Action::Bind<&UiMainPanel::SpawnBubble>(this));
    }
    if (Bubble* live = bubble()) {
        live->OnDestroyBubble();
    }
    m_Bubble.Reset();
}

void UiMainPanel::SpawnBubble() {
    if (!m_BubblesOn || bubble()) {
        return;
    }
    const bool painting = m_MainState == GlobalEnum::MainState::OnLevel &&
                          PaintRootPort::IsInstalled() && PaintRootPort::Current().CurrentItem();
    if (!m_Ctrl || !m_Ctrl->BubbleTemplate || !m_Ctrl->BubbleArea || !painting) {
        TimeMgr::Instance()->AddTask(Bubble::NextDelay, false,
                                     engine::Action::Bind<&UiMainPanel::SpawnBubble>(this));
        return;
    }
    engine::Node* copy =
        engine::ui::ViewBuilder::Instantiate(m_Ctrl->BubbleTemplate->node(), m_Ctrl->BubbleArea);
    copy->SetName("Bubble");
    Bubble* made = copy->GetComponent<Bubble>();
    if (!made) {
        engine::Node::Destroy(copy);
        return;
    }
    // Across the area, in turn from the left and from the right, at one of three heights.
    const engine::ui::RectTransform* area = engine::ui::RectTransform::Of(m_Ctrl->BubbleArea);
    const engine::ui::RectTransform* own = engine::ui::RectTransform::Of(copy);
    const engine::Rect bounds = area ? area->rect() : engine::Rect{};
    const engine::Vector2 size = own ? own->sizeDelta() : engine::Vector2{200.0f, 200.0f};
    const float halfX = std::max(0.0f, bounds.width * 0.5f - size.x * 0.5f - kEdgeMargin);
    const float halfY = std::max(0.0f, bounds.height * 0.5f - size.y * 0.5f - kEdgeMargin);
    const int serial = ++m_BubbleSerial;
    const float side = serial % 2 == 1 ? -1.0f : 1.0f;
    const float rows[] = {0.45f, -0.1f, 0.2f};
    const float startY = halfY * rows[serial % 3];
    const float endY = halfY * rows[(serial + 1) % 3];
    m_BubbleId = serial;
    m_Bubble = made;
    made->Show(serial, {side * halfX, startY}, {-side * halfX, endY});
}

void UiMainPanel::OnHappinessDestroy(int id) {
    if (id != m_BubbleId) {
        return;
    }
    m_Bubble.Reset();
    if (m_BubblesOn) {
        TimeMgr::Instance()->AddTask(Bubble::NextDelay, false,
                                     engine::Action::Bind<&UiMainPanel::SpawnBubble>(this));
    }
}
