#include "game/framework/events/UIFEventAutoRelease.h"

#include <utility>

void UIFEventAutoRelease::AutoRelease(std::shared_ptr<IRelease> release) {
    releaseIDList.push_back(std::move(release));
}

void UIFEventAutoRelease::RemoveAllListener() {
    // Walks a copy: a Release may run code that adds to this list.
    const std::vector<std::shared_ptr<IRelease>> handles = releaseIDList;
    for (const auto& handle : handles) {
        if (handle) {
            handle->Release();
        }
    }
}

void UIFEventAutoRelease::Disabled() {
    RemoveAllListener();
}
