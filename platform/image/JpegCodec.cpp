#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/image/ImageCodecs.h"

namespace platform {
namespace {

// libjpeg reports errors through a callback that must not return; we jump back out of the
// library. Only trivially destructible objects live between setjmp and the jump, so no
// destructor is skipped: the pixel buffer belongs to the caller.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// A warning means damaged data (most often a truncated file, which libjpeg would otherwise
// pad with grey): treat it as an error.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0) {
        OnJpegError(info);
    }
}

struct JpegHeader {
    int width = 0;
    int height = 0;
};

// Returns an empty string on success, else the error text. `pixels` is resized once the
// header is known; the size check happens before that.
std::string DecodeJpegInto(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels,
                           JpegHeader& header) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.emit_message = OnJpegMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errors.message[0] != '\0' ? errors.message : "JPEG decoding failed";
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
        info.image_height > kMaxImageSide) {
        header.width = static_cast<int>(info.image_width);
        header.height = static_cast<int>(info.image_height);
        jpeg_destroy_decompress(&info);
        return "oversized";
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    header.width = static_cast<int>(info.output_width);
    header.height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(header.width) * 4;
    pixels.resize(stride * static_cast<std::size_t>(header.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return {};
}

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Image DecodeJpeg(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeJpeg(bytes)) {
        throw ImageError("not a JPEG file");
    }
    Image out;
    JpegHeader header;
    const std::string error = DecodeJpegInto(bytes, out.rgba, header);
    if (error == "oversized") {
        throw ImageError("JPEG of " + std::to_string(header.width) + "x" +
                         std::to_string(header.height) + " is outside 1.." +
                         std::to_string(kMaxImageSide) + " on a side");
    }
    if (!error.empty()) {
        throw ImageError("bad JPEG data: " + error);
    }
    out.width = header.width;
    out.height = header.height;
    return out;
}

Image StdImageCodec::Decode(std::span<const std::uint8_t> bytes) const {
    if (LooksLikePng(bytes)) {
        return DecodePng(bytes);
    }
    if (LooksLikeJpeg(bytes)) {
        return DecodeJpeg(bytes);
    }
    throw ImageError("unknown image format (neither PNG nor JPEG)");
}

std::vector<std::uint8_t> StdImageCodec::EncodePng(const Image& image) const {
    return EncodePngImage(image);
}

}  // namespace platform
