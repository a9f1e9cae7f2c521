/*
 * Builds value tweens for nodes, alpha and colour targets, and values reached through delegates.
 * Each builder pairs a getter with a setter, tags the tween with its target, attaches the liveness
 * link and hands it to the current TweenManager. Node tweens go through NodeVector and make their
 * own link from a Ref; the others hold what the caller passes and rely on its optional alive
 * delegate. Where a null node or target is checked for, the tween is killed before it is added.
 */
#include "engine/tween/NodeTweens.h"

#include <cmath>
#include <utility>

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

using Vec3Get = Delegate<Vector3()>;
using Vec3Set = Delegate<void(Vector3)>;

// CheckLink asks this at the start of Goto. The captured Ref gives the answer, so the raw node
// pointer is not dereferenced after the node has gone.
Delegate<bool()> NodeLink(Node* node) {
    Ref<Node> ref(node);
    return Delegate<bool()>::Keyed(node, [ref] { return ref.IsValid(); });
}

// getter(n) and setter(n, v) are plain lambdas over a live node.
template <typename Get, typename Set>
Vector3Tween NodeVector(Node* node, Vector3 to, double duration, Get get, Set set) {
    Ref<Node> ref(node);
    auto tween = ValueTween<Vector3>::Create(Vec3Get::Keyed(node,
                                                            [ref, get] {
                                                                // The link is checked once per Goto, but OnStart and
                                                                // loop callbacks run after that and may destroy the
                                                                // node, so getter and setter each resolve the Ref
                                                                // again.
                                                                Node* n = ref.Get();
                                                                return n ? get(*n) : Vector3{};
                                                            }),
                                             Vec3Set::Keyed(node,
                                                            [ref, set](Vector3 v) {
                                                                if (Node* n = ref.Get()) {
                                                                    set(*n, v);
                                                                }
                                                            }),
                                             to, duration);
    // The setters return Tween&, not the shared_ptr, so the chain is a statement of its own and
    // tween keeps its full type for Add.
    tween->SetTarget(node).SetLink(NodeLink(node));
    if (!node) {
        tween->Kill();
    }
    return TweenManager::Current().Add(tween);
}

// The angle equal to from (mod 360) that is nearest to to.
float NearestAngle(float from, float to) {
    // From 350 to 10 the difference 340 becomes -20, so the start is taken as -10 and the tween
    // turns 20 degrees instead of 340.
    const float d = std::remainder(from - to, 360.0f);  // in [-180, 180]
    return to + d;
}

Vector3 NearestAngles(Vector3 from, Vector3 to) {
    return {NearestAngle(from.x, to.x), NearestAngle(from.y, to.y), NearestAngle(from.z, to.z)};
}

}  // namespace

Vector3Tween Move(Node* node, Vector3 to, double duration) {
    return NodeVector(
        node, to, duration, [](Node& n) { return n.position(); },
        [](Node& n, Vector3 v) { n.SetPosition(v); });
}

Vector3Tween LocalMove(Node* node, Vector3 to, double duration) {
    return NodeVector(
        node, to, duration, [](Node& n) { return n.localPosition(); },
        [](Node& n, Vector3 v) { n.SetLocalPosition(v); });
}

Vector3Tween Scale(Node* node, Vector3 to, double duration) {
    return NodeVector(
        node, to, duration, [](Node& n) { return n.localScale(); },
        [](Node& n, Vector3 v) { n.SetLocalScale(v); });
}

// Each axis runs from its own current scale, so a node scaled unevenly becomes uniform only at the
// end.
Vector3Tween Scale(Node* node, float to, double duration) {
    return Scale(node, Vector3{to, to, to}, duration);
}

Vector3Tween Rotate(Node* node, Vector3 eulerDegrees, double duration, RotateMode mode) {
    const bool fast = mode == RotateMode::Fast;
    return NodeVector(
        node, eulerDegrees, duration,
        [fast, eulerDegrees](Node& n) {
            // Fast moves the start angles and leaves the target as given, so the tween still ends
            // on eulerDegrees itself. The other mode keeps the raw start: from 0 to 720 passes
            // through 360 and makes two turns.
            return fast ? NearestAngles(n.eulerAngles(), eulerDegrees) : n.eulerAngles();
        },
        [](Node& n, Vector3 v) { n.SetRotation(Quaternion::Euler(v)); });
}

Vector3Tween LocalRotate(Node* node, Vector3 eulerDegrees, double duration, RotateMode mode) {
    const bool fast = mode == RotateMode::Fast;
    return NodeVector(
        node, eulerDegrees, duration,
        [fast, eulerDegrees](Node& n) {
            return fast ? NearestAngles(n.localEulerAngles(), eulerDegrees) : n.localEulerAngles();
        },
        [](Node& n, Vector3 v) { n.SetLocalEulerAngles(v); });
}

// target serves only as the identity for Kill and is not dereferenced here. With no alive delegate
// nothing ends the tween by itself, so whatever get and set refer to must outlive it or the tween
// must be killed first.
Vector2Tween AnchorMove(const void* target, Delegate<Vector2()> get, Delegate<void(Vector2)> set,
                        Vector2 to, double duration, Delegate<bool()> alive) {
    auto tween = ValueTween<Vector2>::Create(std::move(get), std::move(set), to, duration);
    tween->SetTarget(target).SetLink(std::move(alive));
    return TweenManager::Current().Add(tween);
}

FloatTween Fade(IAlphaTarget* target, float to, double duration, Delegate<bool()> alive) {
    auto tween = ValueTween<float>::Create(
        Delegate<float()>::Bind<&IAlphaTarget::GetAlpha>(target),
        Delegate<void(float)>::Bind<&IAlphaTarget::SetAlpha>(target), to, duration);
    tween->SetTarget(target).SetLink(std::move(alive));
    // Neither delegate checks the pointer. A killed tween returns from Step and Goto before it
    // touches any value, so they are not called through null there.
    if (!target) {
        tween->Kill();
    }
    return TweenManager::Current().Add(tween);
}

FloatTween Fade(IColorTarget* target, float to, double duration, Delegate<bool()> alive) {
    auto tween = ValueTween<float>::Create(
        Delegate<float()>::Keyed(target, [target] { return target->GetColor().a; }),
        Delegate<void(float)>::Keyed(target,
                                     [target](float a) {
                                         // The colour is read afresh on each write, so changes
                                         // made to the other channels meanwhile survive: (0.2,
                                         // 0.4, 0.6, 1) with a = 0.5 becomes (0.2, 0.4, 0.6, 0.5).
                                         Color c = target->GetColor();
                                         c.a = a;
                                         target->SetColor(c);
                                     }),
        to, duration);
    tween->SetTarget(target).SetLink(std::move(alive));
    if (!target) {
        tween->Kill();
    }
    return TweenManager::Current().Add(tween);
}

// Writes all four channels, alpha included, so with a Fade running on the same target the alpha
// shown is that of whichever tween wrote last.
ColorTweenPtr ColorTo(IColorTarget* target, Color to, double duration, Delegate<bool()> alive) {
    auto tween = ValueTween<Color>::Create(
        Delegate<Color()>::Bind<&IColorTarget::GetColor>(target),
        Delegate<void(Color)>::Keyed(target, [target](Color c) { target->SetColor(c); }), to,
        duration);
    tween->SetTarget(target).SetLink(std::move(alive));
    if (!target) {
        tween->Kill();
    }
    return TweenManager::Current().Add(tween);
}

namespace {

// Has no null check on target, since the value is reached through get and set alone.
FloatTween FloatVia(const void* target, Delegate<float()> get, Delegate<void(float)> set, float to,
                    double duration, Delegate<bool()> alive) {
    auto tween = ValueTween<float>::Create(std::move(get), std::move(set), to, duration);
    tween->SetTarget(target).SetLink(std::move(alive));
    return TweenManager::Current().Add(tween);
}

}  // namespace

FloatTween Fade(const void* target, Delegate<float()> get, Delegate<void(float)> set, float to,
                double duration, Delegate<bool()> alive) {
    return FloatVia(target, std::move(get), std::move(set), to, duration, std::move(alive));
}

// to is passed on unclamped, so keeping it within 0..1 is up to the caller or the setter.
FloatTween FillAmount(const void* target, Delegate<float()> get, Delegate<void(float)> set,
                      float to, double duration, Delegate<bool()> alive) {
    return FloatVia(target, std::move(get), std::move(set), to, duration, std::move(alive));
}

// Asks only the current World's manager, so call it while the World the tweens were made in is
// current.
int Kill(const void* target, bool complete) {
    return TweenManager::Current().Kill(target, complete);
}

}  // namespace engine::tween
