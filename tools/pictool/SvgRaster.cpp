/*
 * Paints the shapes in document order on a white cairo surface, so later ones cover earlier ones,
 * then copies the surface into a RasterImage. The scale is set once on the context, which leaves
 * path coordinates and line widths in document units. A shape is filled before it is stroked, and
 * LinesOnly changes the colours but not the geometry.
 */
#include "tools/pictool/SvgRaster.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "tools/pictool/CairoHandles.h"

namespace pictool {
namespace {

// Adds to cairo's current path, which cairo_fill and cairo_stroke clear, so each call starts from
// an empty one. An open subpath is closed for a fill but keeps its two ends for a stroke.
void AddSubpaths(cairo_t* cr, const Shape& shape, bool forFill) {
    for (const Subpath& p : shape.subpaths) {
        if (p.points.empty())
            continue;
        cairo_move_to(cr, p.points[0].x, p.points[0].y);
        for (std::size_t i = 1; i < p.points.size(); ++i)
            cairo_line_to(cr, p.points[i].x, p.points[i].y);
        if (forFill || p.closed)
            cairo_close_path(cr);
    }
}

double Luminance(const Rgb& c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

}  // namespace

RasterImage RasteriseSvg(const SvgDocument& doc, int width, int height, SvgRasterMode mode,
                         double inkLuminance) {
    // Written as !(x > 0) so that a NaN size is refused too.
    if (!(doc.width > 0) || !(doc.height > 0) || width < 1 || height < 1)
        throw std::runtime_error("picture has no size");
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    std::unique_ptr<cairo_t, ContextFree> context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, width / doc.width, height / doc.height);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const bool lines = mode == SvgRasterMode::LinesOnly;
    // Width of one output pixel in document units: a 1000-wide document on 2048 pixels gives about
    // 0.49. Thinner strokes are widened to this.
    const double pixel = doc.width / width;
    for (const Shape& shape : doc.shapes) {
        if (shape.filled) {
            Rgb fill = shape.fill;
            if (lines)
                fill = Luminance(fill) < inkLuminance ? Rgb{0, 0, 0} : Rgb{1, 1, 1};
            cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
            cairo_set_fill_rule(cr,
                                shape.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            AddSubpaths(cr, shape, true);
            cairo_fill(cr);
        }
        if (!shape.stroked)
            continue;
        Rgb stroke = shape.stroke;
        // The lowest channel decides, so a pale yellow (1, 1, 0.5) gives 0.5 and draws black.
        if (lines) {
            // A paper-white stroke rubs lines out; any other stroke draws one.
            const bool paper = std::min({stroke.r, stroke.g, stroke.b}) >= 0.9;
            stroke = paper ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
        }
        cairo_set_source_rgb(cr, stroke.r, stroke.g, stroke.b);
        cairo_set_line_width(cr, std::max(shape.strokeWidth, pixel));
        AddSubpaths(cr, shape, false);
        cairo_stroke(cr);
    }
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    RasterImage out(width, height);
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which can exceed width * 4. A pixel is one native-endian
        // 32-bit word with red in bits 16 to 23, so the shifts work on either byte order.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* o = &out.rgb[out.Index(x, y)];
            o[0] = static_cast<std::uint8_t>((row[x] >> 16) & 0xFF);
            o[1] = static_cast<std::uint8_t>((row[x] >> 8) & 0xFF);
            o[2] = static_cast<std::uint8_t>(row[x] & 0xFF);
        }
    }
    return out;
}

}  // namespace pictool
