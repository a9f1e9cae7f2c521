#pragma once
// Pointer handler lists on any widget. Panels attach handlers when they open and detach the
// same ones when they close, so each tap calls each handler once however often the panel was
// opened. The receiver takes only the kinds it has handlers for, so a tap handler on a cell
// does not stop the scroll view around it from taking the drag; it calls the handlers of a
// kind in the order added.

#include <initializer_list>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

using PointerEventData = engine::ui::PointerEventData;
using PointerEventKind = engine::ui::PointerEventKind;
using PointerHandler = engine::Delegate<void(PointerEventData&)>;

class UIEvent : public engine::Component, public engine::ui::IPointerHandler {
public:
    std::vector<PointerHandler> OnPointerEnterNotify;
    std::vector<PointerHandler> OnPointerExitNotify;
    std::vector<PointerHandler> OnPointerClickrNotify;
    std::vector<PointerHandler> OnPointerDownNotify;
    std::vector<PointerHandler> OnPointerUpNotify;
    std::vector<PointerHandler> OnBeginDragNotify;
    std::vector<PointerHandler> OnDragNotify;
    std::vector<PointerHandler> OnEndDragNotify;

    // The widget's receiver, attached when missing.
    static UIEvent* Get(engine::Node* widget);
    static void AddListener(engine::Node* widget, PointerEventKind kind,
                            const PointerHandler& handler);
    static void RemoveListener(engine::Node* widget, PointerEventKind kind,
                               const PointerHandler& handler);
    // One click handler of a panel's widget.
    struct ClickBinding {
        engine::Node* widget;
        PointerHandler handler;
    };
    // Attaches each handler to its widget's clicks (never twice: opening a panel again must not
    // make a tap run twice), or with attach false only detaches them.
    static void BindClicks(std::initializer_list<ClickBinding> bindings, bool attach);
    // The World's map from widget to receiver (m_UIEvents).
    static std::map<const engine::Node*, engine::Ref<UIEvent>>& m_UIEvents();

    std::vector<PointerHandler>* ListFor(PointerEventKind kind);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    void OnDestroy() override;
};
