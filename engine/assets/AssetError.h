#pragma once
// The one error type of asset loading: a file that is missing, unreadable or malformed.

#include <stdexcept>

namespace engine {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
