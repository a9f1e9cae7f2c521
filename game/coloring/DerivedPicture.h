#pragma once
// The derived picture file: a decoded picture or base image kept next to its source in the
// picture cache folder, so that reopening skips LZMA and PNG decoding. The records are stored
// as the floats and ints the game keeps, the pixels zstd-compressed. Every file names the
// source version it was made from (file name, size, modification time) and the format
// version, and carries checksums. Derived files are outside input like any download: a
// decoder checks every field and every size, and refuses anything that is not exactly what
// the encoder writes for a picture the reader accepts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/coloring/SvgHead.h"
#include "platform/api/Files.h"
#include "platform/api/Image.h"

// Any derived file a decoder refuses.
class DerivedFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace DerivedPicture {

// Raised whenever the layout or the meaning of a field changes: older files then read as
// stale and are made again.
constexpr std::uint16_t kFormatVersion = 1;

// The file name a source's derived file has: the source name with this added.
inline constexpr const char* kSuffix = ".derived";

enum class Kind : std::uint16_t { Picture = 1, Image = 2 };

// The version of a source file a derived file was made from.
struct SourceKey {
    std::string name;  // the source's file name, without folders
    platform::FileStamp stamp;

    bool operator==(const SourceKey&) const = default;
};

// Fixed part of the header, before the source name.
constexpr std::size_t kHeaderBytes = 56;

// The derived file of a picture.
std::vector<std::uint8_t> EncodePicture(const SvgHead& picture, const SourceKey& source);

// The derived file of an image; zstdLevel trades writing time against size.
std::vector<std::uint8_t> EncodeImage(const platform::Image& image, const SourceKey& source,
                                      int zstdLevel = 1);

// The picture of a derived file made from exactly this source version. Throws
// DerivedFormatError for a file that is damaged, of another version or kind, or stale.
std::shared_ptr<SvgHead> DecodePicture(std::span<const std::uint8_t> file,
                                       const SourceKey& expected);

// The image of a derived file made from exactly this source version; throws as above.
platform::Image DecodeImage(std::span<const std::uint8_t> file, const SourceKey& expected);

// The 64-bit checksum the files carry, over any bytes.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes);

}  // namespace DerivedPicture
