#pragma once
// One channel of a Mesh: values the mesh owns, or a read-only view of values someone else owns
// (kept alive by a shared owner, or by the caller), so that a large mesh can draw straight from the
// data it was made from instead of a copy. Writing to a shared channel copies it first.

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class MeshChannel {
public:
    std::span<const T> view() const {
        return m_owner ? m_shared : std::span<const T>(m_own.data(), m_own.size());
    }
    std::size_t size() const { return m_owner ? m_shared.size() : m_own.size(); }
    bool shared() const { return m_owner != nullptr; }

    // Copies the values into the owned storage (its capacity is reused).
    void Assign(std::span<const T> values) {
        Unshare();
        m_own.assign(values.begin(), values.end());
    }
    // Takes the vector over as the owned storage.
    void Adopt(std::vector<T>&& values) {
        Unshare();
        m_own = std::move(values);
    }
    // Views `values`, which `owner` keeps alive and unchanged for as long as the view is used.
    // The owned storage keeps its capacity for later use.
    void Share(std::span<const T> values, std::shared_ptr<const void> owner) {
        if (!owner) {
            Assign(values);
            return;
        }
        m_own.clear();
        m_shared = values;
        m_owner = std::move(owner);
    }
    // Views `values`, which the caller keeps alive and unmoved for as long as the view is used.
    void ShareUnowned(std::span<const T> values) {
        m_own.clear();
        m_shared = values;
        m_owner = std::shared_ptr<const void>(std::shared_ptr<const void>(), this);
    }
    // Writable values: a shared channel becomes an owned copy first.
    std::span<T> Writable() {
        if (m_owner) {
            const std::span<const T> values = m_shared;
            m_own.assign(values.begin(), values.end());
            Unshare();
        }
        return {m_own.data(), m_own.size()};
    }
    // Hands the owned storage (values and capacity) to the caller; the channel is left empty.
    std::vector<T> Release() {
        Unshare();
        return std::exchange(m_own, {});
    }
    void Clear() {
        Unshare();
        m_own.clear();
    }

private:
    void Unshare() {
        m_owner.reset();
        m_shared = {};
    }

    std::vector<T> m_own;
    std::span<const T> m_shared;
    std::shared_ptr<const void> m_owner;
};

}  // namespace engine
