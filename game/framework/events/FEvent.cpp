/*
 * Attaching and detaching replace the whole handler list, so each change costs a copy while a
 * running broadcast keeps the list it holds.
 */
#include "game/framework/events/FEvent.h"

#include <algorithm>

void FEventRegisterBase::_AddEventHandler(Handler handler) {
    if (handler.IsEmpty()) {
        return;
    }
    auto next =
        _delegate ? std::make_shared<HandlerList>(*_delegate) : std::make_shared<HandlerList>();
    next->push_back(std::move(handler));
    _delegate = std::move(next);
}

void FEventRegisterBase::_RemoveEventHandler(const Handler& handler) {
    if (!_delegate) {
        return;
    }
    const HandlerList& current = *_delegate;
    const auto last = std::find(current.rbegin(), current.rend(), handler);
    if (last == current.rend()) {
        return;
    }
    // base() points one past the match: for A, B, A and handler A it is end(), and prev gives
    // index 2, so the first A stays.
    const auto skipped = std::prev(last.base());
    // HasHandlers tests only the pointer, so an emptied list must become null.
    if (current.size() == 1) {
        _delegate.reset();
        return;
    }
    auto next = std::make_shared<HandlerList>();
    next->reserve(current.size() - 1);
    for (auto it = current.begin(); it != current.end(); ++it) {
        if (it != skipped) {
            next->push_back(*it);
        }
    }
    _delegate = std::move(next);
}

std::shared_ptr<IRelease> FEventRegisterBase::_Subscribe(Handler handler) {
    _AddEventHandler(handler);
    // Shares m_lifetime's count but points at this event, so the handle's weak pointer expires
    // with the event.
    return std::make_shared<HandlerRemover>(std::shared_ptr<FEventRegisterBase>(m_lifetime, this),
                                            std::move(handler));
}
