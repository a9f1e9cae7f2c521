#pragma once
// Ready-made tweens of scene nodes and of things with an alpha, a colour or a fill amount. All
// are registered with the current World's TweenManager and target the animated object, so
// TweenManager::Kill(object) stops them. Node tweens hold a Ref and die with their node.

#include <memory>
#include <type_traits>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/ValueTween.h"

namespace engine {
class Node;
}

namespace engine::tween {

using Vector3Tween = std::shared_ptr<ValueTween<Vector3>>;
using Vector2Tween = std::shared_ptr<ValueTween<Vector2>>;
using FloatTween = std::shared_ptr<ValueTween<float>>;
using ColorTweenPtr = std::shared_ptr<ValueTween<Color>>;

// World position.
Vector3Tween Move(Node* node, Vector3 to, double duration);
Vector3Tween LocalMove(Node* node, Vector3 to, double duration);
Vector3Tween Scale(Node* node, Vector3 to, double duration);
Vector3Tween Scale(Node* node, float to, double duration);

enum class RotateMode {
    Fast,           // the short way round on every axis
    FastBeyond360,  // exactly the given angles, so 720 spins twice
};
// World rotation, as Euler angles in degrees.
Vector3Tween Rotate(Node* node, Vector3 eulerDegrees, double duration,
                    RotateMode mode = RotateMode::Fast);
Vector3Tween LocalRotate(Node* node, Vector3 eulerDegrees, double duration,
                         RotateMode mode = RotateMode::Fast);

// A UI element's anchored position, reached through its own getter and setter (the rect
// layout owns the value). alive, when given, ends the tween once it reports false.
Vector2Tween AnchorMove(const void* target, Delegate<Vector2()> get, Delegate<void(Vector2)> set,
                        Vector2 to, double duration, Delegate<bool()> alive = {});

// Anything whose opacity can be read and set.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

// Anything whose colour can be read and set.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

FloatTween Fade(IAlphaTarget* target, float to, double duration, Delegate<bool()> alive = {});
ColorTweenPtr ColorTo(IColorTarget* target, Color to, double duration, Delegate<bool()> alive = {});
// Fades the alpha of a colour target, leaving its other channels alone.
FloatTween Fade(IColorTarget* target, float to, double duration, Delegate<bool()> alive = {});
// A scene component (or node) that is also a fade target dies with itself.
template <typename T>
requires std::is_base_of_v<Object, T> &&
    (std::is_base_of_v<IAlphaTarget, T> || std::is_base_of_v<IColorTarget, T>)FloatTween
    Fade(T* target, float to, double duration) {
    using Base = std::conditional_t<std::is_base_of_v<IAlphaTarget, T>, IAlphaTarget, IColorTarget>;
    Ref<T> ref(target);
    return Fade(static_cast<Base*>(target), to, duration,
                Delegate<bool()>::Keyed(target, [ref] { return ref.IsValid(); }));
}

// An alpha reached through a getter and a setter.
FloatTween Fade(const void* target, Delegate<float()> get, Delegate<void(float)> set, float to,
                double duration, Delegate<bool()> alive = {});

// A fill amount (0..1) through a getter and a setter, e.g. of a filled image.
FloatTween FillAmount(const void* target, Delegate<float()> get, Delegate<void(float)> set,
                      float to, double duration, Delegate<bool()> alive = {});

// Kills (or completes) every tween targeting the object.
int Kill(const void* target, bool complete = false);

}  // namespace engine::tween
