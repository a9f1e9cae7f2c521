/*
 * Checks that an image codec keeps pixels intact and refuses damaged input with an ImageError.
 * Most input is made here: Gradient builds pixels, the codec's own encoder or libjpeg turns them
 * into files, and small helpers cut or patch the bytes. PNG results are compared exactly and JPEG
 * results within a tolerance, because JPEG loses detail.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

#include "platform/image/ImageCodecs.h"

namespace {

using platform::Image;
using platform::ImageError;
using platform::StdImageCodec;
using Bytes = std::vector<std::uint8_t>;

// libpng's own test image, as Debian ships it with libpng-dev.
constexpr const char* kPngTestImage = "/usr/share/doc/libpng-dev/examples/pngtest.png";

// A file that cannot be opened gives an empty result, not an error, so callers check that it
// exists first.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Image Gradient(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red runs from 0 at the left edge to 255 at the right: with width 37, x = 36 gives 36
            // * 255 / 36 = 255. The max keeps a width of 1 from dividing by zero.
            image.rgba.push_back(static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1)));
            image.rgba.push_back(static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1)));
            image.rgba.push_back(128);
            // Alpha varies too, so a round trip that dropped it would be noticed. The value wraps
            // for widths above 256.
            image.rgba.push_back(static_cast<std::uint8_t>(255 - x));
        }
    }
    return image;
}

// A baseline JPEG written with libjpeg itself: libjpeg-turbo's Debian packages ship no
// sample images.
Bytes EncodeJpeg(const Image& image, int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the compressor is created, since creation may
    // already report through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as the output grows, so pointer and size are
    // final only after jpeg_finish_compress. The caller then owns it and releases it with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    // A libjpeg-turbo extension that accepts four-byte pixels and ignores the fourth, so rows need
    // no repacking.
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space, and they reset the quality, so this call
    // belongs between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which both moves this pointer one row on
        // and ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(
            image.rgba.data() + info.next_scanline * static_cast<std::size_t>(image.width) * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Rewrites the PNG header's width and height and fixes its checksum, so only the declared
// size is wrong.
Bytes WithPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // PNG stores its numbers with the highest byte first.
    auto put = [&](std::size_t at, std::uint32_t v) {
        png[at] = static_cast<std::uint8_t>(v >> 24);
        png[at + 1] = static_cast<std::uint8_t>(v >> 16);
        png[at + 2] = static_cast<std::uint8_t>(v >> 8);
        png[at + 3] = static_cast<std::uint8_t>(v);
    };
    // The header's data starts at 16, after the 8-byte signature, a 4-byte length and a 4-byte
    // type. Its 13 bytes end at 29, where the checksum lies.
    put(16, width);
    put(20, height);
    // CRC over the chunk type and the 13 data bytes.
    put(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

// Rewrites the frame header (SOF0) of a baseline JPEG.
Bytes WithJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    // The search starts after the two-byte start marker, and its bound keeps i + 8 inside the
    // data. After the FF C0 marker come a two-byte length and one precision byte, so the height is
    // at offset 5 and the width at 7.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    // The test is marked as failed here, and the unchanged bytes are returned so that the caller
    // can go on.
    ADD_FAILURE() << "no SOF0 marker";
    return jpeg;
}

TEST(ImageCodec, DecodesLibpngTestImage) {
    if (!std::filesystem::exists(kPngTestImage)) {
        GTEST_SKIP() << kPngTestImage << " is missing (it comes with libpng-dev)";
    }
    const Image image = StdImageCodec().Decode(ReadFile(kPngTestImage));
    EXPECT_EQ(image.width, 91);
    EXPECT_EQ(image.height, 69);
    ASSERT_EQ(image.rgba.size(), 91u * 69u * 4u);
    // The image is not one flat colour: decoding produced real pixels.
    bool varied = false;
    // Starts at the second pixel and compares each byte with the same channel of the first, which
    // i % 4 selects.
    for (std::size_t i = 4; i < image.rgba.size() && !varied; ++i) {
        varied = image.rgba[i] != image.rgba[i % 4];
    }
    EXPECT_TRUE(varied);
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    const Image source = Gradient(37, 23);
    const StdImageCodec codec;
    const Image decoded = codec.Decode(codec.EncodePng(source));
    EXPECT_EQ(decoded.width, source.width);
    EXPECT_EQ(decoded.height, source.height);
    EXPECT_EQ(decoded.rgba, source.rgba);
}

TEST(ImageCodec, JpegDecodesToRgbaCloseToTheSource) {
    const Image source = Gradient(64, 48);
    const Image decoded = StdImageCodec().Decode(EncodeJpeg(source));
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 48);
    for (std::size_t i = 0; i < decoded.rgba.size(); i += 4) {
        // Red and green may drift by up to 12 through colour conversion and quantisation. Alpha
        // must be 255 even though the source had other values.
        EXPECT_NEAR(decoded.rgba[i], source.rgba[i], 12) << "red at pixel " << i / 4;
        EXPECT_NEAR(decoded.rgba[i + 1], source.rgba[i + 1], 12) << "green at pixel " << i / 4;
        EXPECT_EQ(decoded.rgba[i + 3], 255) << "JPEG has no alpha";
    }
}

// Every damaged file is refused with an ImageError (never a crash or a half image).
TEST(ImageCodec, RefusesDamagedFiles) {
    const StdImageCodec codec;
    const Bytes png = codec.EncodePng(Gradient(40, 30));
    const Bytes jpeg = EncodeJpeg(Gradient(40, 30));
    Bytes pngFlipped = png;
    pngFlipped[pngFlipped.size() / 2] ^= 0x5A;  // inside the image data: checksum fails
    Bytes jpegGarbage = jpeg;
    // The last two bytes, the end marker, stay in place, so the file is damaged inside but not cut
    // short.
    for (std::size_t i = jpegGarbage.size() / 2; i < jpegGarbage.size() - 2; ++i) {
        jpegGarbage[i] = 0xFF;  // markers where entropy-coded data should be
    }

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The cuts hit different layers: 20 bytes include the declared width but not the height, and
    // dropping the last 20 removes the 12-byte end chunk plus 8 bytes of the chunk before it. 8193
    // is the first width over the limit.
    const Case cases[] = {
        {"empty", {}},
        {"not an image", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
        {"png cut in its header", Bytes(png.begin(), png.begin() + 20)},
        {"png cut in half", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png cut inside its last data chunk", Bytes(png.begin(), png.end() - 20)},
        {"png data corrupted", pngFlipped},
        {"png declares more rows than it holds", WithPngSize(png, 40, 300)},
        {"png wider than 8192", WithPngSize(png, 8193, 30)},
        {"png taller than 8192", WithPngSize(png, 40, 100000)},
        {"jpeg markers only", Bytes(jpeg.begin(), jpeg.begin() + 3)},
        {"jpeg cut in half",
         Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
        {"jpeg data corrupted", jpegGarbage},
        {"jpeg wider than 8192", WithJpegSize(jpeg, 9000, 30)},
        {"jpeg declares more rows than it holds", WithJpegSize(jpeg, 40, 3000)},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(codec.Decode(c.bytes), ImageError) << c.name;
    }
}

TEST(ImageCodec, EncodeRefusesSizeAndDataThatDisagree) {
    Image image = Gradient(4, 4);
    // A 4 x 4 image needs 64 bytes and now has 63, which must be refused before the encoder reads
    // past the end.
    image.rgba.pop_back();
    EXPECT_THROW(StdImageCodec().EncodePng(image), ImageError);
    Image empty;
    EXPECT_THROW(StdImageCodec().EncodePng(empty), ImageError);
}

}  // namespace
