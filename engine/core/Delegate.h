#pragma once
// A handler that compares equal by what it calls: an object pointer plus a member function
// fixed at compile time, a free function, or a lambda with an explicit owner key. Code detaches
// a handler by building an equal one, so std::function is kept out of anything detachable.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // Bind<&Widget::OnClick>(widget): calls widget->OnClick(args...). The target is kept as
    // the class that declares the method, so a handler built from a derived-class pointer
    // equals one built from a base-class pointer to the same object.
    template <auto Method, typename T>
    static Delegate Bind(T* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "Bind<&Class::Method>(object) needs a member function");
        using C = MethodClass<Method>;
        static_assert(std::is_convertible_v<T*, const C*>,
                      "Bind<&Class::Method>(object) needs an object of that class");
        const C* asClass = target;
        Delegate d;
        d.m_target = const_cast<void*>(static_cast<const void*>(asClass));
        d.m_thunk = &MemberThunk<Method, C>;
        return d;
    }

    // Bind<&FreeFunction>(): a handler without a target.
    template <auto Function>
    static Delegate Bind() {
        Delegate d;
        d.m_thunk = &FreeThunk<Function>;
        return d;
    }

    // A lambda keyed by its owner: two keyed lambdas are equal when they have the same owner
    // and come from the same lambda expression (each expression has its own type).
    template <typename F>
    static Delegate Keyed(const void* owner, F&& fn) {
        using Fn = std::decay_t<F>;
        Delegate d;
        d.m_target = const_cast<void*>(owner);
        d.m_thunk = &LambdaThunk<Fn>;
        d.m_state = std::make_shared<Fn>(std::forward<F>(fn));
        return d;
    }

    R operator()(Args... args) const { return m_thunk(*this, std::forward<Args>(args)...); }

    explicit operator bool() const { return m_thunk != nullptr; }
    bool IsEmpty() const { return m_thunk == nullptr; }

    // The bound object (or the owner key of a keyed lambda); null for free functions.
    const void* Target() const { return m_target; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.m_target == b.m_target && a.m_thunk == b.m_thunk;
    }

private:
    using Thunk = R (*)(const Delegate&, Args...);

    template <typename C, typename M>
    static C* ClassOf(M C::*);
    template <auto Method>
    using MethodClass = std::remove_pointer_t<decltype(ClassOf(Method))>;

    template <auto Method, typename T>
    static R MemberThunk(const Delegate& self, Args... args) {
        return (static_cast<T*>(self.m_target)->*Method)(std::forward<Args>(args)...);
    }

    template <auto Function>
    static R FreeThunk(const Delegate&, Args... args) {
        return Function(std::forward<Args>(args)...);
    }

    template <typename Fn>
    static R LambdaThunk(const Delegate& self, Args... args) {
        return (*static_cast<Fn*>(self.m_state.get()))(std::forward<Args>(args)...);
    }

    void* m_target = nullptr;
    Thunk m_thunk = nullptr;
    std::shared_ptr<void> m_state;  // a keyed lambda's captures, shared by copies
};

// The handler without arguments, used by timers and completion callbacks.
using Action = Delegate<void()>;

}  // namespace engine
