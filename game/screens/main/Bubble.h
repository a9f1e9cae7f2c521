#pragma once
// A red packet in a bubble that drifts across the painting area for a while. A tap opens the
// bubble packet; tapped, timed out or removed, it ends in OnDestroyBubble, which tells the game
// screen (OnHappinessDestroy with the bubble's id) so that it can schedule the next one.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Bubble : public engine::Component {
public:
    // The game screen's schedule: the first bubble this long after a picture starts, the next
    // this long after the last one went; each one lives LifeSeconds.
    static constexpr float FirstDelay = 25.0f;
    static constexpr float NextDelay = 40.0f;
    static constexpr float LifeSeconds = 8.0f;
    // One breath of the bubble's swelling (there and back is twice this).
    static constexpr double PulseSeconds = 0.9;
    static constexpr float PulseScale = 1.08f;

    // Shows the bubble and drifts it from `from` to `to` (anchored positions in its parent)
    // over its life.
    void Show(int id, engine::Vector2 from, engine::Vector2 to);
    int id() const { return m_id; }
    bool destroyed() const { return m_destroyed; }

    void OnBubbleClick();
    // Ends the bubble once: stops its motion and its life, raises OnHappinessDestroy with its
    // id and destroys its node.
    void OnDestroyBubble();

protected:
    void OnDestroy() override;

private:
    void OnLifeOver();
    void Detach();

    int m_id = 0;
    bool m_shown = false;
    bool m_destroyed = false;
};
