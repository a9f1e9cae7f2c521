#include "tools/pictool/Renderer.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pictool {
namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

struct Canvas {
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface;
    std::unique_ptr<cairo_t, ContextFree> cr;
    double scale = 1;

    Canvas(double width, double height, int longSide) {
        if (!(width > 0) || !(height > 0))
            throw std::runtime_error("picture has no size");
        scale = longSide / std::max(width, height);
        const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
        cr.reset(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), scale, scale);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    }

    void Contour(const pictool::Contour& c, bool close) {
        if (c.empty())
            return;
        cairo_move_to(cr.get(), c[0].x, c[0].y);
        for (std::size_t i = 1; i < c.size(); ++i)
            cairo_line_to(cr.get(), c[i].x, c[i].y);
        if (close)
            cairo_close_path(cr.get());
    }

    // The line art over what is drawn: multiplying keeps its ink dark and lets its white paper
    // (and any transparent part) show the colour underneath, as the game's block material does.
    void MultiplyImage(const std::string& path) {
        std::unique_ptr<cairo_surface_t, SurfaceFree> image(
            cairo_image_surface_create_from_png(path.c_str()));
        if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot open " + path + " as PNG");
        const int iw = cairo_image_surface_get_width(image.get());
        const int ih = cairo_image_surface_get_height(image.get());
        cairo_t* c = cr.get();
        cairo_save(c);
        cairo_identity_matrix(c);
        cairo_scale(c, static_cast<double>(cairo_image_surface_get_width(surface.get())) / iw,
                    static_cast<double>(cairo_image_surface_get_height(surface.get())) / ih);
        cairo_set_source_surface(c, image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
        cairo_set_operator(c, CAIRO_OPERATOR_MULTIPLY);
        cairo_paint(c);
        cairo_restore(c);
    }

    void Save(const std::string& path) {
        cairo_surface_flush(surface.get());
        if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write " + path);
        }
    }

    // Line art: sixteen levels per channel keep the edges smooth and compress far better, and a
    // picture without colour is written with one channel.
    void SaveLineArt(const std::string& path) {
        cairo_surface_flush(surface.get());
        const int w = cairo_image_surface_get_width(surface.get());
        const int h = cairo_image_surface_get_height(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        std::vector<unsigned char> rgb(count * 3);
        bool gray = true;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                gray = gray && r == g && g == b;
                unsigned char* out =
                    &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                          static_cast<std::size_t>(x)) *
                         3];
                out[0] = static_cast<unsigned char>((r + 8) / 17 * 17);
                out[1] = static_cast<unsigned char>((g + 8) / 17 * 17);
                out[2] = static_cast<unsigned char>((b + 8) / 17 * 17);
            }
        }
        if (gray) {
            for (std::size_t i = 0; i < count; ++i)
                rgb[i] = rgb[i * 3];
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(w);
        image.height = static_cast<png_uint_32>(h);
        image.format = gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
            throw std::runtime_error("cannot write " + path + ": " + image.message);
        }
    }
};

}  // namespace

void RenderLineArt(const SvgDocument& doc, const BuiltPicture& picture, int longSide,
                   const Rgb& outline, const std::string& pngPath) {
    Canvas canvas(doc.width, doc.height, longSide);
    cairo_t* cr = canvas.cr.get();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const BuiltBlock& ink : picture.ink) {
        cairo_set_source_rgb(cr, ink.color.r, ink.color.g, ink.color.b);
        canvas.Contour(ink.region.outer, true);
        for (const Contour& h : ink.region.holes)
            canvas.Contour(h, true);
        cairo_fill(cr);
    }
    // About 1.2 picture pixels, never thinner than one image pixel.
    cairo_set_line_width(cr, std::max(1.2, 1.0 / canvas.scale));
    cairo_set_source_rgb(cr, outline.r, outline.g, outline.b);
    for (const BuiltBlock& block : picture.blocks) {
        canvas.Contour(block.region.outer, true);
        for (const Contour& h : block.region.holes)
            canvas.Contour(h, true);
    }
    cairo_stroke(cr);
    for (const Shape& shape : doc.shapes) {
        if (!shape.stroked)
            continue;
        cairo_set_source_rgb(cr, shape.stroke.r, shape.stroke.g, shape.stroke.b);
        cairo_set_line_width(cr, std::max(shape.strokeWidth, 1.0 / canvas.scale));
        for (const Subpath& p : shape.subpaths)
            canvas.Contour(p.points, p.closed);
        cairo_stroke(cr);
    }
    canvas.SaveLineArt(pngPath);
}

void RenderPainted(const SvgHead& picture, int longSide, const std::string& pngPath,
                   const std::string& baseImagePath) {
    Canvas canvas(picture.svgSize.x, picture.svgSize.y, longSide);
    cairo_t* cr = canvas.cr.get();
    const double height = picture.svgSize.y;
    // File units are picture pixels / 100 with y upward.
    auto move = [&](const engine::Vector3& v, bool first) {
        const double x = v.x * 100.0, y = height - v.y * 100.0;
        first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    };
    // A hairline in the fill colour hides the seams between neighbouring triangles.
    cairo_set_line_width(cr, 0.8 / canvas.scale);
    for (const std::string& name : picture.heads) {
        const SvgHeadInfo& layer = picture.headsDict.at(name);
        if (layer.verticesV3.empty())
            continue;
        const std::size_t parts = layer.blockVertices.size();
        auto drawRange = [&](std::size_t from, std::size_t to, const PictureColor& c) {
            for (std::size_t i = from; i + 3 <= to && i + 3 <= layer.indicesInt.size(); i += 3) {
                for (int k = 0; k < 3; ++k)
                    move(layer.verticesV3[static_cast<std::size_t>(
                             layer.indicesInt[i + static_cast<std::size_t>(k)])],
                         k == 0);
                cairo_close_path(cr);
            }
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        };
        if (layer.isBlock() && !layer.blockIndices.empty()) {
            std::size_t at = 0;
            for (std::size_t b = 0; b < layer.blockIndices.size(); ++b) {
                const std::size_t end = at + static_cast<std::size_t>(layer.blockIndices[b]);
                drawRange(at, end, layer.blockColor[b]);
                at = end;
            }
        } else if (layer.isDecoration() && parts > 0) {
            // Decoration parts own vertex stretches; colour each triangle by its first vertex.
            std::vector<std::size_t> ends;
            std::size_t sum = 0;
            for (int n : layer.blockVertices)
                ends.push_back(sum += static_cast<std::size_t>(n));
            for (std::size_t i = 0; i + 2 < layer.indicesInt.size(); i += 3) {
                const auto v0 = static_cast<std::size_t>(layer.indicesInt[i]);
                const std::size_t part = static_cast<std::size_t>(
                    std::upper_bound(ends.begin(), ends.end(), v0) - ends.begin());
                if (!layer.decorationLineColor.empty()) {
                    drawRange(i, i + 3,
                              layer.decorationLineColor[std::min(
                                  part, layer.decorationLineColor.size() - 1)]);
                }
            }
        } else {
            drawRange(0, layer.indicesInt.size(), layer.headColor);
        }
    }
    if (!baseImagePath.empty())
        canvas.MultiplyImage(baseImagePath);
    canvas.Save(pngPath);
}

}  // namespace pictool
