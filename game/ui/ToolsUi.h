#pragma once
// The node and animation helpers of Tools used by the panels: re-parenting with a reset local
// transform, and the scrolling texts of the settings screen. ToolsUi is Tools plus these, so
// callers can use one name for both.

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "game/framework/utils/Tools.h"

namespace engine {
class Node;
namespace ui {
class Text;
class RectTransform;
}  // namespace ui
}  // namespace engine

class ToolsUi : public Tools {
public:
    // Shows or hides the node; nothing for a missing one.
    static void SetShown(engine::Node* node, bool shown);
    // Under parent with local position and rotation zero; the local scale stays.
    static void SetParentKeepScale(engine::Node* node, engine::Node* parent);
    // The same, and local scale one.
    static void SetParent(engine::Node* node, engine::Node* parent);

    // For a text that sizes itself to its content: stops its animations, fits its width,
    // places it at startPos and moves it to x = -(its width) in 5 s at constant speed.
    static void TextRollAnimation(engine::Vector3 startPos, engine::ui::Text* text,
                                  engine::ui::RectTransform* maskRect);
    // Stops the node's animations, places it at startPos, moves its local x to
    // -(screen width) - 825 in 10 s, and calls callBack 2 s after it arrives.
    static void TextRollAnimation(engine::Vector3 startPos, engine::Node* node,
                                  engine::ui::RectTransform* maskRect, engine::Action callBack);
};
