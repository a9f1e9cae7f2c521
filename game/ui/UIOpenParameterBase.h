#pragma once
// Base of every panel argument. Panels take their argument as a shared pointer and cast it to
// their own <Panel>Param; an empty pointer is "no argument".

#include <memory>

class UIOpenParameterBase {
public:
    virtual ~UIOpenParameterBase() = default;
};

using UIOpenParam = std::shared_ptr<UIOpenParameterBase>;

// The argument as the panel's own type, or null when it is empty or of another type.
template <typename T>
std::shared_ptr<T> ParamAs(const UIOpenParam& param) {
    return std::dynamic_pointer_cast<T>(param);
}
