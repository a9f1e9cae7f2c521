#pragma once
// The click handlers the game screen's panels put on their buttons.

#include <initializer_list>

#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"

// A panel's button and the handler the panel puts on it.
struct PanelButton {
    engine::ui::Button* button;
    engine::Action handler;
};

// Takes each handler off its button and, when attaching, puts it on again, so a handler is
// never on a button twice; buttons the template lacks are passed over.
inline void AttachPanelButtons(std::initializer_list<PanelButton> buttons, bool attach) {
    for (const PanelButton& b : buttons) {
        if (!b.button) {
            continue;
        }
        b.button->RemoveOnClick(b.handler);
        if (attach) {
            b.button->AddOnClick(b.handler);
        }
    }
}
