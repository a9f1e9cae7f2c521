// Fuzzes pictool's SVG input up to the geometry: the document reader (XML, paths, transforms,
// colours, <use>) and the picture builder (cutting, regions, triangles, labels). Inputs are
// bounded: pictool reads authored files, and big ones only make the tessellator slow. pictool
// reports any exception as an error message, so only sanitizer reports, hangs and running out
// of memory count as findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/SvgDocument.h"

namespace {
constexpr std::size_t maxInputBytes = 16 * 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > maxInputBytes) {
        return 0;
    }
    pictool::SvgDocument doc;
    try {
        doc = pictool::ParseSvg(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    try {
        pictool::BuildPicture(doc);
    } catch (const std::exception&) {
    }
    return 0;
}
