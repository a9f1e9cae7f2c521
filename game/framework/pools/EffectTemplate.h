#pragma once
// What an effect is made from. The scene graph cannot copy a node subtree, so a template is a
// factory that builds a fresh effect object under a parent (null: a root of the active scene),
// together with the identity its pool is keyed by.

#include "engine/core/Delegate.h"

namespace engine {
class Node;
}

struct EffectTemplate {
    int GID = 0;
    engine::Delegate<engine::Node*(engine::Node* parent)> create;

    explicit operator bool() const { return static_cast<bool>(create); }
};
