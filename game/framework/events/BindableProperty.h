#pragma once
// An observable value: writing a different value stores it and then tells OnValueChanged.

#include <utility>

#include "engine/core/Delegate.h"

template <typename T>
class BindableProperty {
public:
    BindableProperty() = default;
    explicit BindableProperty(T initial) : m_Value(std::move(initial)) {}

    const T& Value() const { return m_Value; }

    // Writing a value equal to the current one does nothing.
    void Value(T value) {
        if (value == m_Value) {
            return;
        }
        m_Value = std::move(value);
        if (OnValueChanged) {
            OnValueChanged(m_Value);
        }
    }

    engine::Delegate<void(T)> OnValueChanged;

private:
    T m_Value{};
};
