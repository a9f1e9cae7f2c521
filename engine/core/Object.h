#pragma once
// Base of everything that lives in the scene (nodes and components). Each object carries a
// small shared life record so that handles (Ref<T>) can tell when the object is gone.

#include <memory>

namespace engine {

namespace detail {
// Shared between an object and the handles to it; cleared when the object is freed.
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : m_life(std::make_shared<detail::Life>()) {}
    virtual ~Object() { m_life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once Destroy was asked for; the object stays usable until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    const std::shared_ptr<detail::Life>& life() const { return m_life; }

protected:
    bool m_destroying = false;

private:
    std::shared_ptr<detail::Life> m_life;
};

}  // namespace engine
