// atlaspack --name NAME --out DIR [--padding N] [--max-side N] sprite.svg...
// Rasterises each SVG at its own size with librsvg and writes DIR/NAME.png and DIR/NAME.json.
// A sprite's nine-slice border comes from its root element: data-slice="N" (all four sides)
// or data-slice="left bottom right top", in pixels.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/ImageCodecs.h"
#include "tools/atlaspack/AtlasPacker.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::array<int, 4> SliceOf(const std::string& svgText, const std::string& path) {
    // The text is searched, not parsed as XML: the first double-quoted value made of digits and
    // spaces counts. Without a match the border is all zeros.
    static const std::regex attr("data-slice=\"([0-9 ]+)\"");
    std::smatch m;
    if (!std::regex_search(svgText, m, attr)) {
        return {};
    }
    std::istringstream in(m[1].str());
    std::vector<int> v;
    // Reads until extraction fails, so "8" gives one number, used for all four sides, while "4 2 4
    // 2" is taken in the order left, bottom, right, top. Any other count is an error.
    for (int n; in >> n;) {
        v.push_back(n);
    }
    if (v.size() == 1) {
        return {v[0], v[0], v[0], v[0]};
    }
    if (v.size() == 4) {
        return {v[0], v[1], v[2], v[3]};
    }
    throw std::runtime_error(path + ": data-slice needs one or four numbers");
}

// Renders through C libraries whose objects have no destructors here, so each early exit must
// release what has been created up to that point.
platform::Image Rasterise(const std::string& path) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        std::string what = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error(path + ": " + what);
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        g_object_unref(handle);
        throw std::runtime_error(path + ": needs width and height in pixels");
    }
    // Fractional sizes round up, so 23.4 becomes 24 pixels, and the viewport below uses the
    // rounded size so the drawing is fitted to the whole image.
    const int width = static_cast<int>(std::ceil(w));
    const int height = static_cast<int>(std::ceil(h));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context and handle are done with whether or not rendering worked; releasing them before
    // the check leaves only the surface for the failure path.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string what = error ? error->message : "unknown error";
        g_clear_error(&error);
        cairo_surface_destroy(surface);
        throw std::runtime_error(path + ": " + what);
    }
    // Cairo requires a flush before its pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied 0xAARRGGBB words; the engine wants straight RGBA bytes.
    platform::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by stride, which may exceed width * 4. Reading whole words and shifting
        // gives the right channels on either byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            // Divides the alpha back out, with a / 2 added to round to nearest: c = 64 at a = 128
            // gives (16320 + 64) / 128 = 128. Zero alpha would divide by zero, so it yields 0, and
            // the cap keeps a channel larger than its alpha within a byte.
            auto un = [a](unsigned c) {
                return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a);
            };
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = static_cast<std::uint8_t>(un((p >> 16) & 0xff));
            out[1] = static_cast<std::uint8_t>(un((p >> 8) & 0xff));
            out[2] = static_cast<std::uint8_t>(un(p & 0xff));
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    // The data pointer belongs to the surface, so this must come after the copy.
    cairo_surface_destroy(surface);
    return image;
}

void WriteFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Also catches a failed open, since a stream that did not open stays in a failed state through
    // the write.
    if (!out) {
        throw std::runtime_error(path.string() + ": cannot be written");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string outDir;
    int padding = 2;
    int maxSide = 4096;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option counts only with a value after it, which ++i consumes; whatever is left over
        // becomes an input path.
        if ((arg == "--name" || arg == "--out" || arg == "--padding" || arg == "--max-side") &&
            i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--name") {
                name = value;
            } else if (arg == "--out") {
                outDir = value;
            } else if (arg == "--padding") {
                padding = std::stoi(value);
            } else {
                maxSide = std::stoi(value);
            }
        } else {
            inputs.push_back(arg);
        }
    }
    if (name.empty() || outDir.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: atlaspack --name NAME --out DIR [--padding N] file.svg...\n");
        // Exit status 2 means wrong usage and 1 means the work itself failed, so scripts can tell
        // them apart.
        return 2;
    }
    try {
        std::vector<atlaspack::Sprite> sprites;
        for (const std::string& path : inputs) {
            atlaspack::Sprite s;
            // The file name without folder or extension names the sprite: icons/ok.svg becomes
            // "ok".
            s.name = std::filesystem::path(path).stem().string();
            // Names go into the index and into "<Atlas>/<sprite>" paths as they are.
            static const std::regex plainName("[A-Za-z0-9_.-]+");
            if (!std::regex_match(s.name, plainName)) {
                throw std::runtime_error(path +
                                         ": sprite names use letters, digits, '_', '-', '.'");
            }
            s.image = Rasterise(path);
            s.border = SliceOf(ReadText(path), path);
            // Left plus right must fit the width, and bottom plus top the height. On a 32-pixel
            // sprite a slice of 16 just fits, while 17 asks for 34 and is refused.
            if (s.border[0] + s.border[2] > s.image.width ||
                s.border[1] + s.border[3] > s.image.height) {
                throw std::runtime_error(path + ": data-slice larger than the sprite");
            }
            sprites.push_back(std::move(s));
        }
        // Packing comes before the output folder is created, so a bad sprite or an overfull page
        // leaves the disk untouched.
        atlaspack::Page page = atlaspack::Pack(std::move(sprites), padding, maxSide);
        std::filesystem::create_directories(outDir);
        const std::vector<std::uint8_t> png = platform::EncodePngImage(page.image);
        WriteFile(std::filesystem::path(outDir) / (name + ".png"),
                  std::string(png.begin(), png.end()));
        WriteFile(std::filesystem::path(outDir) / (name + ".json"),
                  atlaspack::IndexJson(name, page));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlaspack: %s\n", e.what());
        return 1;
    }
    return 0;
}
