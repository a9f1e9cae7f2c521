#pragma once
// Writing a read-back screen to a PNG file.

#include <string>

#include "platform/api/Image.h"

namespace colorgame {

bool WritePng(const platform::Image& image, const std::string& path);
// A screen is opaque: blending leaves partial alpha in the target that is no part of it.
bool WriteOpaquePng(platform::Image image, const std::string& path);

}  // namespace colorgame
