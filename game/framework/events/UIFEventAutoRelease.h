#pragma once
// The release handles a panel collects while it is open; closing the panel releases them all,
// so the panel hears its events exactly while it is open.

#include <memory>
#include <vector>

#include "game/framework/events/IRelease.h"

class UIFEventAutoRelease {
public:
    UIFEventAutoRelease() = default;
    virtual ~UIFEventAutoRelease() = default;

    void AutoRelease(std::shared_ptr<IRelease> release);

    // Releases every handle in the order they were added. The list is kept: releasing again
    // only removes entries equal to a handle's handler that were attached since.
    void RemoveAllListener();

    // Called when the panel's view is disabled on close.
    virtual void Disabled();

    std::vector<std::shared_ptr<IRelease>> releaseIDList;
};
