#pragma once
// Typed events with zero to four arguments. Handlers are engine::Delegate values compared by
// target and method, so a caller detaches by building an equal handler.
//
// Broadcast snapshots: the handler list is never changed in place; adding and removing build a
// new list, and a broadcast walks the list that was current when it started.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "game/framework/events/IRelease.h"

class FEventRegisterBase {
public:
    FEventRegisterBase() : m_lifetime(std::make_shared<char>()) {}
    FEventRegisterBase(const FEventRegisterBase&) = delete;
    FEventRegisterBase& operator=(const FEventRegisterBase&) = delete;

    // A handler of any signature: the typed delegate kept behind a pointer, with an equality
    // that only matches handlers of the same delegate type.
    class Handler {
    public:
        template <typename D>
        explicit Handler(D delegate)
            : m_empty(!delegate),
              m_delegate(std::make_shared<const D>(std::move(delegate))),
              m_equals(&EqualsAs<D>) {}

        bool IsEmpty() const { return m_empty; }

        template <typename D>
        const D& As() const {
            return *static_cast<const D*>(m_delegate.get());
        }

        friend bool operator==(const Handler& a, const Handler& b) {
            return a.m_equals == b.m_equals && a.m_equals(a.m_delegate.get(), b.m_delegate.get());
        }

    private:
        template <typename D>
        static bool EqualsAs(const void* a, const void* b) {
            return *static_cast<const D*>(a) == *static_cast<const D*>(b);
        }

        bool m_empty;
        std::shared_ptr<const void> m_delegate;
        bool (*m_equals)(const void*, const void*);
    };

    using HandlerList = std::vector<Handler>;

    // Whether any handler is attached.
    bool HasHandlers() const { return _delegate != nullptr; }
    std::size_t HandlerCount() const { return _delegate ? _delegate->size() : 0; }

private:
    // The release handle a subscription returns. It holds the event weakly: releasing after the
    // event is gone (its World torn down) does nothing.
    class HandlerRemover : public IRelease {
    public:
        HandlerRemover(std::weak_ptr<FEventRegisterBase> source, Handler value)
            : _soruce(std::move(source)), _value(std::move(value)) {}

        // Not cleared: a second call removes another equal entry if one exists.
        void Release() override {
            if (auto source = _soruce.lock()) {
                source->_RemoveEventHandler(_value);
            }
        }

    private:
        std::weak_ptr<FEventRegisterBase> _soruce;
        Handler _value;
    };

protected:
    ~FEventRegisterBase() = default;

    // Appends the handler (an empty one is ignored, so a broadcast never calls nothing).
    void _AddEventHandler(Handler handler);
    // Removes the last entry equal to the handler; nothing happens when there is none.
    void _RemoveEventHandler(const Handler& handler);
    std::shared_ptr<IRelease> _Subscribe(Handler handler);

    // The current list (null when empty); a broadcast keeps this copy while it runs.
    std::shared_ptr<const HandlerList> Snapshot() const { return _delegate; }

private:
    std::shared_ptr<const HandlerList> _delegate;
    // Keeps release handles from reaching a destroyed event.
    std::shared_ptr<char> m_lifetime;
};

template <typename... T>
class FEventRegister : public FEventRegisterBase {
public:
    using Callback = engine::Delegate<void(T...)>;

    // Appends the handler; an empty delegate is ignored.
    void AddEventHandler(const Callback& cb) { _AddEventHandler(Handler(cb)); }

    void RemoveEventHandler(const Callback& cb) { _RemoveEventHandler(Handler(cb)); }

    // Appends the handler like AddEventHandler and returns a handle that removes it again.
    std::shared_ptr<IRelease> Subscribe(const Callback& cb) { return _Subscribe(Handler(cb)); }

protected:
    ~FEventRegister() = default;

    void _BroadCastEvent(T... args) {
        const std::shared_ptr<const HandlerList> handlers = Snapshot();
        if (!handlers) {
            return;
        }
        // A throwing handler ends the broadcast; the exception reaches the raiser.
        for (const Handler& handler : *handlers) {
            handler.As<Callback>()(args...);
        }
    }
};

template <typename... T>
class FEvent : public FEventRegister<T...> {
public:
    // Calls every handler attached when the call starts, in order of attachment. Bind it as a
    // handler of another event to chain the two:
    // Delegate<void(int)>::Bind<&FEvent<int>::BroadCastEvent>(&other).
    void BroadCastEvent(T... args) { this->_BroadCastEvent(args...); }
};
