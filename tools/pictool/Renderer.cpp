/*
 * Draws a picture's line art and a painted preview with cairo and writes them as PNG. Every
 * renderer starts from a white Canvas scaled so that drawing is done in picture pixels, and ends
 * by saving it. For an SVG, two Coverage masks of the canvas's size record where ink and visible
 * strokes lie, and block edges are outlined only where neither already shows a line. The painted
 * preview fills the triangles of the stored layers and can lay a line-art image over them.
 */
#include "tools/pictool/Renderer.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tools/pictool/CairoHandles.h"

namespace pictool {
namespace {

// The white page all renderers draw on. After construction, coordinates and line widths are in
// picture pixels, so a width in image pixels has to be divided by scale.
struct Canvas {
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface;
    std::unique_ptr<cairo_t, ContextFree> cr;
    double scale = 1;

    Canvas(double width, double height, int longSide) {
        // Written as a negated comparison so that NaN is refused as well.
        if (!(width > 0) || !(height > 0))
            throw std::runtime_error("picture has no size");
        // An 800 × 600 picture with a long side of 1600 gets a scale of 2 and a 1600 × 1200
        // surface.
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
        // The picture scale is dropped so the image covers the whole canvas whatever its own size:
        // a 1024-pixel image on a 2048-pixel canvas is drawn at factor 2.
        cairo_identity_matrix(c);
        cairo_scale(c, static_cast<double>(cairo_image_surface_get_width(surface.get())) / iw,
                    static_cast<double>(cairo_image_surface_get_height(surface.get())) / ih);
        // Cairo ties a source to the matrix in force when it is set, so the scaling has to come
        // first.
        cairo_set_source_surface(c, image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
        // Repeating the border pixels keeps the filter from mixing in transparency along the
        // edges.
        cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
        cairo_set_operator(c, CAIRO_OPERATOR_MULTIPLY);
        cairo_paint(c);
        // Also puts back the operator and the source; later drawing would otherwise go on
        // multiplying.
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
        // Cairo may hold back drawing, so the surface is flushed before its pixels are read
        // directly.
        cairo_surface_flush(surface.get());
        const int w = cairo_image_surface_get_width(surface.get());
        const int h = cairo_image_surface_get_height(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        std::vector<unsigned char> rgb(count * 3);
        bool gray = true;
        for (int y = 0; y < h; ++y) {
            // Rows can be padded, so they are reached by the stride. An RGB24 pixel is a 32-bit
            // word in native byte order with its top byte unused, which is why the channels are
            // shifted out rather than read as bytes.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Judged on the exact values before they are rounded to levels, so even a faint
                // tint keeps the file in colour.
                gray = gray && r == g && g == b;
                unsigned char* out =
                    &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                          static_cast<std::size_t>(x)) *
                         3];
                // Rounds to the nearest multiple of 17, which gives 16 levels from 0 to 255: 8
                // becomes 0, 9 becomes 17 and 250 becomes 255.
                out[0] = static_cast<unsigned char>((r + 8) / 17 * 17);
                out[1] = static_cast<unsigned char>((g + 8) / 17 * 17);
                out[2] = static_cast<unsigned char>((b + 8) / 17 * 17);
            }
        }
        if (gray) {
            // Packs one channel to the front in place. The read position 3i is never behind the
            // write position i, so nothing is overwritten before it is read.
            for (std::size_t i = 0; i < count; ++i)
                rgb[i] = rgb[i * 3];
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(w);
        image.height = static_cast<png_uint_32>(h);
        image.format = gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
        // A row stride of 0 tells libpng that the rows are packed without gaps, as both layouts of
        // the buffer are.
        if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
            throw std::runtime_error("cannot write " + path + ": " + image.message);
        }
    }
};

// Coverage of what the SVG itself draws, at the canvas's resolution, to ask where a block's
// edge already has a line.
class Coverage {
public:
    // Takes the canvas's size and scale, so the same path coordinates land on the same pixels in
    // both. The mask starts out empty.
    explicit Coverage(const Canvas& canvas)
        : m_scale(canvas.scale),
          m_width(cairo_image_surface_get_width(canvas.surface.get())),
          m_height(cairo_image_surface_get_height(canvas.surface.get())),
          m_surface(cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height)),
          m_cr(cairo_create(m_surface.get())) {
        cairo_scale(m_cr.get(), m_scale, m_scale);
        cairo_set_line_join(m_cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(m_cr.get(), CAIRO_LINE_CAP_ROUND);
        // Makes a region's holes stay empty whichever way their contours wind. RenderLineArt sets
        // the rule per shape when it fills into the stroke mask.
        cairo_set_fill_rule(m_cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    }

    cairo_t* Context() const { return m_cr.get(); }

    // Flushes only on the first call, so all drawing into the mask must be finished before the
    // first question is asked.
    bool Covers(Point p) {
        if (!m_flushed) {
            cairo_surface_flush(m_surface.get());
            m_flushed = true;
        }
        // Finds the pixel that contains the point: at scale 2, x = 3.3 gives 6.6 - 0.5 = 6.1, so
        // pixel 6, which spans 6 to 7.
        const long x = std::lround(p.x * m_scale - 0.5), y = std::lround(p.y * m_scale - 0.5);
        // Outside the canvas nothing counts as drawn, and the check keeps the read below within
        // the mask.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
        // At least half covered; a pixel merely touched by a line's soft edge does not count.
        return data[y * cairo_image_surface_get_stride(m_surface.get()) + x] >= 128;
    }

private:
    // The declaration order matters: the surface is created from the sizes and the context from
    // the surface.
    double m_scale;
    int m_width, m_height;
    std::unique_ptr<cairo_surface_t, SurfaceFree> m_surface;
    std::unique_ptr<cairo_t, ContextFree> m_cr;
    bool m_flushed = false;
};

// Appends to the current path without drawing, so several contours can be filled or stroked
// together. Closing adds the edge back to the first point.
void AddContour(cairo_t* cr, const Contour& c, bool close) {
    if (c.empty())
        return;
    cairo_move_to(cr, c[0].x, c[0].y);
    for (std::size_t i = 1; i < c.size(); ++i)
        cairo_line_to(cr, c[i].x, c[i].y);
    if (close)
        cairo_close_path(cr);
}

// Outer ring and holes go into one path. Filling it leaves the holes open only under the even-odd
// rule; stroking draws every ring.
void AddRegion(cairo_t* cr, const Region& region) {
    AddContour(cr, region.outer, true);
    for (const Contour& h : region.holes)
        AddContour(cr, h, true);
}

// A stroke in (near) paper white rubs lines out rather than drawing one, as clip art does to
// leave a gap where one shape passes behind another.
bool DrawsALine(const Shape& shape) {
    // Decided by the darkest channel: a yellow of (1, 1, 0.5) draws a line, a grey of 0.95 rubs
    // one out.
    return shape.stroked && std::min({shape.stroke.r, shape.stroke.g, shape.stroke.b}) < 0.9;
}

// Adds the stretches of a block's closed edge that need an outline: those not already drawn by
// a stroke along them or by ink beside them. Pieces are about two image pixels long.
void AddOutline(cairo_t* cr, const Contour& c, double scale, Coverage& strokes, Coverage& ink) {
    const std::size_t n = c.size();
    if (n < 2)
        return;
    // 1.5 image pixels in picture units: far enough from the edge to land in ink that borders it.
    const double side = 1.5 / scale;
    std::vector<std::pair<Point, Point>> pieces;
    std::vector<bool> needed;
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = c[i], b = c[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // A repeated point has no direction, and the normal would divide by zero.
        if (length <= 0)
            continue;
        // An edge 10 picture pixels long at scale 2 covers 20 image pixels and is cut into 10
        // pieces.
        const int parts = std::max(1, static_cast<int>(std::ceil(length * scale / 2)));
        const Point normal{-(b.y - a.y) / length * side, (b.x - a.x) / length * side};
        for (int k = 0; k < parts; ++k) {
            const double t0 = static_cast<double>(k) / parts,
                         t1 = static_cast<double>(k + 1) / parts;
            const Point p{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
            const Point q{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
            const Point m{(p.x + q.x) / 2, (p.y + q.y) / 2};
            // A stroke runs along the edge, so its mask is asked at the piece's middle. Ink ends
            // at the edge, where its coverage is only partial, so it is looked for to both sides;
            // that also makes the contour's direction irrelevant.
            const bool drawn = strokes.Covers(m) || ink.Covers({m.x + normal.x, m.y + normal.y}) ||
                               ink.Covers({m.x - normal.x, m.y - normal.y});
            pieces.emplace_back(p, q);
            needed.push_back(!drawn);
        }
    }
    // A fully needed edge is added as a closed contour, which joins at its start instead of ending
    // in two caps. An empty list passes this test too, so the code below has at least one piece
    // and at least one gap.
    if (std::all_of(needed.begin(), needed.end(), [](bool v) { return v; })) {
        AddContour(cr, c, true);
        return;
    }
    // Runs of needed pieces, starting after a gap so a run across the contour's start stays whole.
    const auto gap =
        static_cast<std::size_t>(std::find(needed.begin(), needed.end(), false) - needed.begin());
    bool open = false;
    // Walks once round the ring and ends on the gap itself. With needed = 1, 0, 0, 1 the gap is 1
    // and the order is 2, 3, 0, 1, so pieces 3 and 0 form one unbroken line.
    for (std::size_t s = 1; s <= pieces.size(); ++s) {
        const std::size_t i = (gap + s) % pieces.size();
        if (!needed[i]) {
            open = false;
            continue;
        }
        // Only the first piece of a run moves the pen; the next ones continue from where the last
        // ended.
        if (!open)
            cairo_move_to(cr, pieces[i].first.x, pieces[i].first.y);
        cairo_line_to(cr, pieces[i].second.x, pieces[i].second.y);
        open = true;
    }
}

}  // namespace

// Paints the shapes on the canvas and repeats each step on the stroke mask, so that the mask
// matches the strokes still visible at the end. Only then are the block edges checked against it.
// The picture's ink must come from this same document, because its shape numbers index doc.shapes.
void RenderLineArt(const SvgDocument& doc, const BuiltPicture& picture, int longSide,
                   const Rgb& outline, const std::string& pngPath) {
    Canvas canvas(doc.width, doc.height, longSide);
    cairo_t* cr = canvas.cr.get();
    // The SVG painted in its order with every fill as paper except the ink, so a stroke that a
    // later shape covers stays hidden as it is in the drawing.
    std::vector<const BuiltBlock*> inkOf(doc.shapes.size(), nullptr);
    Coverage ink(canvas);
    for (const BuiltBlock& area : picture.ink) {
        // If a shape has several ink areas the last one is kept, which serves only to give the
        // fill its colour; the mask receives every area.
        inkOf[static_cast<std::size_t>(area.shape)] = &area;
        AddRegion(ink.Context(), area.region);
        cairo_fill(ink.Context());
    }
    Coverage strokes(canvas);
    for (std::size_t i = 0; i < doc.shapes.size(); ++i) {
        const Shape& shape = doc.shapes[i];
        if (shape.filled) {
            const Rgb paper{1, 1, 1};
            const Rgb& fill = inkOf[i] ? inkOf[i]->color : paper;
            cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
            // A fill hides the strokes beneath it, so its area is wiped from the mask. The shape's
            // own stroke is drawn afterwards and survives.
            cairo_set_operator(strokes.Context(), CAIRO_OPERATOR_CLEAR);
            for (cairo_t* c : {cr, strokes.Context()}) {
                cairo_set_fill_rule(
                    c, shape.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                for (const Subpath& p : shape.subpaths)
                    AddContour(c, p.points, true);
                // Filling also empties the path, so the stroke below has to add the contours
                // again.
                cairo_fill(c);
            }
        }
        if (!shape.stroked)
            continue;
        // Hairlines are widened to one image pixel so they do not fade out when the picture is
        // drawn small.
        const double width = std::max(shape.strokeWidth, 1.0 / canvas.scale);
        cairo_set_source_rgb(cr, shape.stroke.r, shape.stroke.g, shape.stroke.b);
        cairo_set_line_width(cr, width);
        // A stroke thinner than two image pixels still draws the edge it lies on.
        cairo_set_line_width(strokes.Context(), std::max(width, 2.0 / canvas.scale));
        // The coverage follows what is seen: a paper-white stroke rubs out the lines below.
        cairo_set_operator(strokes.Context(),
                           DrawsALine(shape) ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_CLEAR);
        for (cairo_t* c : {cr, strokes.Context()}) {
            // Unlike for the fill, an open subpath stays open here, so no line is drawn between
            // its ends.
            for (const Subpath& p : shape.subpaths)
                AddContour(c, p.points, p.closed);
            cairo_stroke(c);
        }
    }
    // Every block's edge gets a thin outline where the SVG draws none, over any rubbed-out
    // stretch; blocks are the visible parts of their shapes, so nothing hidden is outlined.
    // About 1.2 picture pixels, never thinner than one image pixel.
    cairo_set_line_width(cr, std::max(1.2, 1.0 / canvas.scale));
    cairo_set_source_rgb(cr, outline.r, outline.g, outline.b);
    // The edges of all blocks gather in one path that is stroked once, so an edge shared by two
    // blocks is not blended over itself. Both masks are complete by now, as the first Covers call
    // requires.
    for (const BuiltBlock& block : picture.blocks) {
        AddOutline(cr, block.region.outer, canvas.scale, strokes, ink);
        for (const Contour& h : block.region.holes)
            AddOutline(cr, h, canvas.scale, strokes, ink);
    }
    cairo_stroke(cr);
    canvas.SaveLineArt(pngPath);
}

// Copies the pixels into a cairo surface and paints it through the canvas's scale, which does the
// resizing: one raster pixel is one picture unit here.
void RenderImageLineArt(const RasterImage& lines, int longSide, const std::string& pngPath) {
    Canvas canvas(lines.width, lines.height, longSide);
    std::unique_ptr<cairo_surface_t, SurfaceFree> image(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, lines.width, lines.height));
    // Direct writes to a surface must be framed by a flush before and mark_dirty after, or cairo
    // may work from outdated contents.
    cairo_surface_flush(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    for (int y = 0; y < lines.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < lines.width; ++x) {
            const std::uint8_t* p = &lines.rgb[lines.Index(x, y)];
            // Packs the channels into the word layout that SaveLineArt takes apart again.
            row[x] = (static_cast<std::uint32_t>(p[0]) << 16) |
                     (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(image.get());
    cairo_t* cr = canvas.cr.get();
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Rounding can make the canvas slightly larger than the scaled image: 1000 × 333 at a long
    // side of 500 needs 166.5 rows and gets 167. Padding fills the remainder from the last row.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    canvas.SaveLineArt(pngPath);
}

// Strokes every block's outer ring and holes in full, with no check for lines already there.
// lineWidth is in picture pixels but is kept at one image pixel or more.
void RenderEdgeLineArt(const BuiltPicture& picture, double width, double height, int longSide,
                       const Rgb& outline, double lineWidth, const std::string& pngPath) {
    Canvas canvas(width, height, longSide);
    cairo_t* cr = canvas.cr.get();
    cairo_set_line_width(cr, std::max(lineWidth, 1.0 / canvas.scale));
    cairo_set_source_rgb(cr, outline.r, outline.g, outline.b);
    for (const BuiltBlock& block : picture.blocks)
        AddRegion(cr, block.region);
    cairo_stroke(cr);
    canvas.SaveLineArt(pngPath);
}

// Paints the layers in the order of picture.heads, so later ones cover earlier ones, and lays the
// line art on top at the end.
void RenderPainted(const SvgHead& picture, int longSide, const std::string& pngPath,
                   const std::string& baseImagePath) {
    Canvas canvas(picture.svgSize.x, picture.svgSize.y, longSide);
    cairo_t* cr = canvas.cr.get();
    const double height = picture.svgSize.y;
    // File units are picture pixels / 100 with y upward.
    auto move = [&](const engine::Vector3& v, bool first) {
        // For a picture 600 high, the stored point (1.5, 2) becomes x = 150 and y = 600 - 200 =
        // 400.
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
        // Draws the triangles at index positions from `from` up to `to` as one path in one colour.
        // A range running past the index list, or ending in part of a triangle, is cut to the
        // whole triangles available.
        auto drawRange = [&](std::size_t from, std::size_t to, const PictureColor& c) {
            for (std::size_t i = from; i + 3 <= to && i + 3 <= layer.indicesInt.size(); i += 3) {
                for (int k = 0; k < 3; ++k)
                    move(layer.verticesV3[static_cast<std::size_t>(
                             layer.indicesInt[i + static_cast<std::size_t>(k)])],
                         k == 0);
                cairo_close_path(cr);
            }
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            // Keeps the path so that the hairline stroke can use it; the stroke then clears it for
            // the next range.
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        };
        if (layer.isBlock() && !layer.blockIndices.empty()) {
            // blockIndices holds the number of indices per block, laid end to end: counts of 6 and
            // 3 mean the ranges 0 to 6 and 6 to 9. blockColor runs parallel and needs an entry for
            // each.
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
            // Running totals give the vertex number at which each part ends: parts of 4 and 3
            // vertices end at 4 and 7.
            for (int n : layer.blockVertices)
                ends.push_back(sum += static_cast<std::size_t>(n));
            for (std::size_t i = 0; i + 2 < layer.indicesInt.size(); i += 3) {
                const auto v0 = static_cast<std::size_t>(layer.indicesInt[i]);
                // The first end above the vertex number is its part. With ends 4 and 7, vertex 3
                // belongs to part 0 and vertex 4 to part 1.
                const std::size_t part = static_cast<std::size_t>(
                    std::upper_bound(ends.begin(), ends.end(), v0) - ends.begin());
                // Without line colours the decoration is not drawn; with fewer colours than parts,
                // the remaining parts take the last one.
                if (!layer.decorationLineColor.empty()) {
                    drawRange(i, i + 3,
                              layer.decorationLineColor[std::min(
                                  part, layer.decorationLineColor.size() - 1)]);
                }
            }
        } else {
            // Also reached by block layers without index counts and decorations without parts; the
            // whole layer then gets a single colour.
            drawRange(0, layer.indicesInt.size(), layer.headColor);
        }
    }
    // Has to follow the layers, since multiplying darkens what is already on the canvas. An empty
    // path leaves the painted colours bare.
    if (!baseImagePath.empty())
        canvas.MultiplyImage(baseImagePath);
    canvas.Save(pngPath);
}

}  // namespace pictool
