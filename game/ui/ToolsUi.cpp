/*
 * Static node helpers: re-parenting that clears the local transform, and two scrolling moves that
 * run at constant speed after stopping whatever still animates the node. SetParent builds on
 * SetParentKeepScale, and a null node or text makes each call do nothing.
 */
#include "game/ui/ToolsUi.h"

#include "engine/core/Node.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/core/TimeMgr.h"

using engine::Node;

void ToolsUi::SetParentKeepScale(Node* node, Node* parent) {
    if (!node) {
        return;
    }
    node->SetParent(parent, false);
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalRotation(engine::Quaternion::Identity());
}

void ToolsUi::SetParent(Node* node, Node* parent) {
    SetParentKeepScale(node, parent);
    if (node) {
        node->SetLocalScale({1, 1, 1});
    }
}

void ToolsUi::TextRollAnimation(engine::Vector3 startPos, engine::ui::Text* text,
                                engine::ui::RectTransform*) {
    if (!text || !text->fitWidth) {
        return;
    }
    Node* node = text->node();
    engine::tween::Kill(node);
    // Fitting comes before the width is read below, since the distance depends on it: from x = 200
    // a 300-wide text travels to -300, 500 units in 5 s.
    text->FitToContent();
    node->SetLocalPosition(startPos);
    const float width = text->rectTransform().rect().width;
    engine::tween::LocalMove(node, {-width, startPos.y, startPos.z}, 5.0)
        ->SetEase(engine::tween::Ease::Linear);
}

void ToolsUi::TextRollAnimation(engine::Vector3 startPos, Node* node, engine::ui::RectTransform*,
                                engine::Action callBack) {
    if (!node) {
        return;
    }
    engine::tween::Kill(node);
    node->SetLocalPosition(startPos);
    const float screenWidth = static_cast<float>(engine::RenderSystem::Current().screenWidth());
    // A 1080-wide screen gives a target x of -1905.
    auto move =
        engine::tween::LocalMove(node, {-screenWidth - 825.0f, startPos.y, startPos.z}, 10.0);
    move->SetEase(engine::tween::Ease::Linear);
    // The timer is looked up only on arrival; with no TimeMgr or an empty callBack nothing follows
    // the move.
    move->OnComplete(engine::Action::Keyed(node, [callBack] {
        if (TimeMgr* timers = TimeMgr::Instance(); timers && callBack) {
            timers->AddTask(2.0f, false, callBack);
        }
    }));
}

void ToolsUi::SetShown(engine::Node* node, bool shown) {
    if (node) {
        node->SetActive(shown);
    }
}
