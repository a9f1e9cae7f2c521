#pragma once
// A handle to a node or component that reads as empty once the object has been freed (at the
// end of the frame in which it was destroyed). Anything that refers to a scene object beyond
// the current call (tasks, tweens, routines) keeps a Ref instead of a raw pointer.

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a null pointer
    Ref(T* object) {        // NOLINT: a raw pointer converts to a handle
        if (object) {
            m_object = object;
            m_life = static_cast<const Object*>(object)->life();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT: derived to base

    T* Get() const { return m_life && m_life->alive ? m_object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Alive and not waiting for its destroy at the end of the frame.
    bool IsValid() const {
        T* p = Get();
        return p && !static_cast<const Object*>(p)->IsDestroying();
    }

    void Reset() {
        m_object = nullptr;
        m_life.reset();
    }

    // Handles compare by the object they were made from, even after it is gone.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.m_object == b.m_object && a.m_life == b.m_life;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    T* m_object = nullptr;
    std::shared_ptr<detail::Life> m_life;
};

template <typename T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace engine
