#pragma once
// A handle that undoes one subscription.

class IRelease {
public:
    virtual ~IRelease() = default;
    virtual void Release() = 0;
};
