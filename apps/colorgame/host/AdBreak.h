#pragma once
// The simulated ad break of the desktop window, drawn with the engine's UI so that any host can
// show it: its own canvas above every other, holding a screen-wide shade that takes every touch
// meant for the game beneath, a card with a countdown, and a close button. The countdown
// reaching 0 grants the reward; closing before gives it up. The same canvas shows the banner and
// native areas as plainly marked placeholder boxes.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

namespace colorgame {

class AdBreak : public engine::Component {
public:
    // Drawn above the game's canvases: their sorting layers stay below 10 and the panels'
    // orders count up from 0.
    static constexpr int kSortingLayer = 1000;
    static constexpr int kSortingOrder = 30000;

    // A hidden ad break on a node that outlives scene changes, in the current World.
    static AdBreak* Create();

    double countdownSeconds = 5.0;

    // Shows the card; `onEnd(true)` when the countdown ends, `onEnd(false)` when closed first.
    // Nothing when a break is showing.
    bool Begin(std::function<void(bool granted)> onEnd);
    // What the close button does.
    void Close();
    bool showing() const;
    // Whole seconds left, as the card shows them.
    int secondsLeft() const;

    enum class Box { Banner, Native };
    // A placeholder box over the rect in screen pixels (origin bottom left, as screen points
    // of the game's ad positions are).
    void ShowBox(Box box, engine::Rect pixels);
    void HideBox(Box box);
    bool boxShown(Box box) const;

    engine::Node* shade() const { return m_shade; }
    engine::Node* card() const { return m_card; }
    engine::Node* closeButton() const { return m_close; }
    engine::Node* box(Box which) const { return which == Box::Banner ? m_banner : m_native; }

protected:
    void Update() override;

private:
    void Build();
    void End(bool granted);
    void ShowCountdown();

    engine::Node* m_shade = nullptr;
    engine::Node* m_card = nullptr;
    engine::Node* m_close = nullptr;
    engine::Node* m_banner = nullptr;
    engine::Node* m_native = nullptr;
    engine::ui::Text* m_countdown = nullptr;
    double m_left = 0;
    std::function<void(bool)> m_onEnd;
};

}  // namespace colorgame
