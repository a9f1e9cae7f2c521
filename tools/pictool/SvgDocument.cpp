#include "tools/pictool/SvgDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace pictool {
namespace {

struct Style {
    Paint fill = [] {
        Paint p;
        p.kind = Paint::Kind::Color;  // black by default
        return p;
    }();
    Paint stroke;  // none
    Rgb color;
    bool evenOdd = false;
    double fillOpacity = 1, strokeOpacity = 1, opacity = 1;
    double strokeWidth = 1;
    bool visible = true;
};

std::string Attr(xmlNode* node, const char* name) {
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!v) {
        return {};
    }
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

bool HasAttr(xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// A length in user units; percentages of `reference`, absolute units at 96 dpi.
double Length(const std::string& text, double reference = 0, double fallback = 0) {
    const std::string s = Trim(text);
    if (s.empty()) {
        return fallback;
    }
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) {
        return fallback;
    }
    const std::string unit(end);
    if (unit == "%")
        return v / 100 * reference;
    if (unit == "pt")
        return v * 96 / 72;
    if (unit == "pc")
        return v * 16;
    if (unit == "mm")
        return v * 96 / 25.4;
    if (unit == "cm")
        return v * 96 / 2.54;
    if (unit == "in")
        return v * 96;
    return v;  // px, em and unitless as user units
}

class Loader {
public:
    Loader(const SvgLoadOptions& options, SvgDocument& doc) : m_options(options), m_doc(doc) {}

    void Load(xmlNode* root) {
        if (!root || std::strcmp(reinterpret_cast<const char*>(root->name), "svg") != 0) {
            throw SvgError("not an SVG document: the root element is not <svg>");
        }
        IndexIds(root);
        const std::vector<double> box = ParseNumberList(Attr(root, "viewBox"));
        double vx = 0, vy = 0, vw = Length(Attr(root, "width")), vh = Length(Attr(root, "height"));
        if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
            vx = box[0];
            vy = box[1];
            vw = box[2];
            vh = box[3];
        }
        if (!(vw > 0) || !(vh > 0)) {
            throw SvgError("the SVG has no usable size: give it a viewBox or width and height");
        }
        const double scale = m_options.longSide / std::max(vw, vh);
        m_doc.width = vw * scale;
        m_doc.height = vh * scale;
        m_viewWidth = vw;
        m_viewHeight = vh;
        const Affine base{scale, 0, 0, scale, -vx * scale, -vy * scale};
        Walk(root, base, Style{}, 0);
    }

private:
    void Warn(const std::string& text) {
        if (m_warned.insert(text).second) {
            m_doc.warnings.push_back(text);
        }
    }

    void IndexIds(xmlNode* node) {
        for (xmlNode* n = node; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            const std::string id = Attr(n, "id");
            if (!id.empty())
                m_ids.emplace(id, n);
            IndexIds(n->children);
        }
    }

    static std::string Name(xmlNode* n) {
        std::string s(1, '<');
        s.append(reinterpret_cast<const char*>(n->name));
        const std::string id = Attr(n, "id");
        if (!id.empty()) {
            s.append(" id=\"").append(id).append("\"");
        }
        s.push_back('>');
        return s;
    }

    // The first stop colour of a gradient (following its href), for a flat fill.
    std::optional<Rgb> GradientColour(const std::string& id, int depth = 0) {
        auto it = m_ids.find(id);
        if (it == m_ids.end() || depth > 8)
            return std::nullopt;
        for (xmlNode* c = it->second->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE &&
                std::strcmp(reinterpret_cast<const char*>(c->name), "stop") == 0) {
                std::string colour = Attr(c, "stop-color");
                const std::string style = Attr(c, "style");
                if (auto at = style.find("stop-color:"); at != std::string::npos) {
                    colour = style.substr(at + 11, style.find(';', at) - at - 11);
                }
                if (auto p = ParseColor(colour.empty() ? "black" : colour))
                    return p->color;
            }
        }
        std::string href = Attr(it->second, "href");
        if (href.empty()) {
            xmlChar* v =
                xmlGetNsProp(it->second, reinterpret_cast<const xmlChar*>("href"),
                             reinterpret_cast<const xmlChar*>("http://www.w3.org/1999/xlink"));
            if (v) {
                href = reinterpret_cast<const char*>(v);
                xmlFree(v);
            }
        }
        if (!href.empty() && href[0] == '#')
            return GradientColour(href.substr(1), depth + 1);
        return std::nullopt;
    }

    void ApplyProperty(Style& s, const std::string& key, const std::string& rawValue, xmlNode* n) {
        const std::string value = Trim(rawValue);
        if (value.empty() || value == "inherit")
            return;
        if (key == "fill" || key == "stroke") {
            auto paint = ParsePaint(value);
            if (!paint) {
                Warn(Name(n) + ": unknown " + key + " '" + value + "' taken as none");
                paint = Paint{};
            }
            (key == "fill" ? s.fill : s.stroke) = *paint;
        } else if (key == "fill-rule") {
            s.evenOdd = value == "evenodd";
        } else if (key == "fill-opacity") {
            s.fillOpacity = Length(value, 1, 1);
        } else if (key == "stroke-opacity") {
            s.strokeOpacity = Length(value, 1, 1);
        } else if (key == "opacity") {
            s.opacity *= Length(value, 1, 1);
        } else if (key == "stroke-width") {
            s.strokeWidth =
                Length(value, std::hypot(m_viewWidth, m_viewHeight) / std::sqrt(2.0), 1);
        } else if (key == "color") {
            if (auto c = ParseColor(value))
                s.color = c->color;
        } else if (key == "display") {
            if (value == "none")
                s.visible = false;
        } else if (key == "visibility") {
            s.visible = value == "visible";
        } else if (key == "clip-path" || key == "mask" || key == "filter") {
            if (value != "none")
                Warn(Name(n) + ": " + key + " is not supported and is ignored");
        } else if (key == "marker-start" || key == "marker-mid" || key == "marker-end") {
            if (value != "none")
                Warn(Name(n) + ": markers are not supported and are not drawn");
        } else if (key == "stroke-dasharray") {
            if (value != "none")
                Warn(Name(n) + ": dashed strokes are drawn solid");
        }
    }

    Style Resolve(xmlNode* n, const Style& parent) {
        Style s = parent;
        s.opacity = parent.opacity;
        s.visible = parent.visible;
        static const char* const kProps[] = {
            "fill",       "stroke",       "fill-rule", "fill-opacity",     "stroke-opacity",
            "opacity",    "stroke-width", "color",     "display",          "visibility",
            "clip-path",  "mask",         "filter",    "stroke-dasharray", "marker-start",
            "marker-mid", "marker-end"};
        for (const char* p : kProps) {
            if (HasAttr(n, p))
                ApplyProperty(s, p, Attr(n, p), n);
        }
        std::istringstream style(Attr(n, "style"));
        std::string decl;
        while (std::getline(style, decl, ';')) {
            const std::size_t colon = decl.find(':');
            if (colon == std::string::npos)
                continue;
            ApplyProperty(s, Trim(decl.substr(0, colon)), decl.substr(colon + 1), n);
        }
        return s;
    }

    Affine ParseTransform(const std::string& text, xmlNode* n) {
        Affine m;
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() &&
                   (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
                ++i;
            if (i >= text.size())
                break;
            const std::size_t open = text.find('(', i), close = text.find(')', i);
            if (open == std::string::npos || close == std::string::npos || close < open) {
                Warn(Name(n) + ": malformed transform '" + text + "' ignored from there on");
                break;
            }
            const std::string fn = Trim(text.substr(i, open - i));
            const std::vector<double> a = ParseNumberList(text.substr(open + 1, close - open - 1));
            auto arg = [&](std::size_t k, double dflt) { return k < a.size() ? a[k] : dflt; };
            Affine t;
            constexpr double kRad = 3.14159265358979323846 / 180;
            if (fn == "matrix" && a.size() == 6) {
                t = {a[0], a[1], a[2], a[3], a[4], a[5]};
            } else if (fn == "translate") {
                t.e = arg(0, 0);
                t.f = arg(1, 0);
            } else if (fn == "scale") {
                t.a = arg(0, 1);
                t.d = arg(1, t.a);
            } else if (fn == "rotate") {
                const double r = arg(0, 0) * kRad, cx = arg(1, 0), cy = arg(2, 0);
                const Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
                t = Affine{1, 0, 0, 1, cx, cy} * rot * Affine{1, 0, 0, 1, -cx, -cy};
            } else if (fn == "skewX") {
                t.c = std::tan(arg(0, 0) * kRad);
            } else if (fn == "skewY") {
                t.b = std::tan(arg(0, 0) * kRad);
            } else {
                Warn(Name(n) + ": unknown transform '" + fn + "' ignored");
            }
            m = m * t;
            i = close + 1;
        }
        return m;
    }

    void AddShape(xmlNode* n, const Affine& m, const Style& s, const std::string& tag) {
        PathBuilder pb(m, m_options.tolerance);
        try {
            if (tag == "path") {
                pb.AppendPathData(Attr(n, "d"));
            } else if (tag == "rect") {
                const double w = Length(Attr(n, "width"), m_viewWidth),
                             h = Length(Attr(n, "height"), m_viewHeight);
                pb.Rect(Length(Attr(n, "x"), m_viewWidth), Length(Attr(n, "y"), m_viewHeight), w, h,
                        Length(Attr(n, "rx"), m_viewWidth, -1),
                        Length(Attr(n, "ry"), m_viewHeight, -1));
            } else if (tag == "circle") {
                const double r = Length(Attr(n, "r"));
                pb.Ellipse(Length(Attr(n, "cx"), m_viewWidth), Length(Attr(n, "cy"), m_viewHeight),
                           r, r);
            } else if (tag == "ellipse") {
                pb.Ellipse(Length(Attr(n, "cx"), m_viewWidth), Length(Attr(n, "cy"), m_viewHeight),
                           Length(Attr(n, "rx"), m_viewWidth), Length(Attr(n, "ry"), m_viewHeight));
            } else if (tag == "polygon" || tag == "polyline") {
                pb.Poly(ParseNumberList(Attr(n, "points")), tag == "polygon");
            } else if (tag == "line") {
                pb.Poly({Length(Attr(n, "x1")), Length(Attr(n, "y1")), Length(Attr(n, "x2")),
                         Length(Attr(n, "y2"))},
                        false);
            }
        } catch (const std::exception& e) {
            Warn(Name(n) + ": " + e.what() + "; the shape is kept up to there");
        }
        Shape shape;
        shape.name = Name(n);
        shape.subpaths = pb.Take();
        shape.evenOdd = s.evenOdd;
        auto colourOf = [&](const Paint& p, const char* what, bool& on) -> Rgb {
            on = p.kind != Paint::Kind::None;
            if (p.kind == Paint::Kind::CurrentColor)
                return s.color;
            if (p.kind == Paint::Kind::Url) {
                if (auto g = GradientColour(p.url)) {
                    Warn(shape.name + ": " + what + " gradient or pattern '" + p.url +
                         "' drawn flat in its first colour");
                    return *g;
                }
                Warn(shape.name + ": " + what + " reference '" + p.url +
                     "' not found; drawn in its fallback colour");
            }
            return p.color;
        };
        bool filled = false, stroked = false;
        Rgb fill = colourOf(s.fill, "fill", filled);
        const double fillAlpha = s.fill.alpha * s.fillOpacity * s.opacity;
        if (filled && fillAlpha <= 0.001)
            filled = false;
        if (filled && fillAlpha < 0.999) {
            Warn(shape.name + ": translucent fill blended over white");
            fill = {1 - fillAlpha + fill.r * fillAlpha, 1 - fillAlpha + fill.g * fillAlpha,
                    1 - fillAlpha + fill.b * fillAlpha};
        }
        if (tag == "line" || tag == "polyline") {
            if (filled && tag == "polyline") {
                // Filled polylines close implicitly, like paths.
            } else {
                filled = false;
            }
        }
        Rgb stroke = colourOf(s.stroke, "stroke", stroked);
        const double strokeAlpha = s.stroke.alpha * s.strokeOpacity * s.opacity;
        if (stroked && strokeAlpha <= 0.001)
            stroked = false;
        shape.filled = filled;
        shape.fill = fill;
        shape.stroked = stroked && s.strokeWidth > 0;
        shape.stroke = stroke;
        shape.strokeWidth = s.strokeWidth * m.Scale();
        if ((shape.filled || shape.stroked) && !shape.subpaths.empty()) {
            m_doc.shapes.push_back(std::move(shape));
        }
    }

    void Walk(xmlNode* n, const Affine& parentMatrix, const Style& parentStyle, int depth) {
        if (depth > 64) {
            Warn("elements nested deeper than 64 levels are skipped");
            return;
        }
        for (xmlNode* c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            if (c->ns && c->ns->href &&
                std::strcmp(reinterpret_cast<const char*>(c->ns->href),
                            "http://www.w3.org/2000/svg") != 0) {
                continue;  // editor metadata in other namespaces
            }
            const std::string tag(reinterpret_cast<const char*>(c->name));
            Visit(c, tag, parentMatrix, parentStyle, depth);
        }
    }

    void Visit(xmlNode* c, const std::string& tag, const Affine& parentMatrix,
               const Style& parentStyle, int depth) {
        static const std::set<std::string> kSilent = {
            "defs",           "title",   "desc",   "metadata", "linearGradient",
            "radialGradient", "stop",    "symbol", "clipPath", "mask",
            "filter",         "pattern", "marker", "style",    "script"};
        static const std::set<std::string> kShapes = {"path",    "rect",     "circle", "ellipse",
                                                      "polygon", "polyline", "line"};
        Affine m = parentMatrix * ParseTransform(Attr(c, "transform"), c);
        const Style s = Resolve(c, parentStyle);
        if (!s.visible && tag != "g")
            return;
        if (tag == "g" || tag == "a" || tag == "switch") {
            if (s.visible)
                Walk(c, m, s, depth + 1);
        } else if (tag == "svg") {
            m = m * Affine{1, 0, 0, 1, Length(Attr(c, "x")), Length(Attr(c, "y"))};
            Walk(c, m, s, depth + 1);
        } else if (kShapes.count(tag)) {
            AddShape(c, m, s, tag);
        } else if (tag == "use") {
            std::string href = Attr(c, "href");
            if (href.empty()) {
                xmlChar* v =
                    xmlGetNsProp(c, reinterpret_cast<const xmlChar*>("href"),
                                 reinterpret_cast<const xmlChar*>("http://www.w3.org/1999/xlink"));
                if (v) {
                    href = reinterpret_cast<const char*>(v);
                    xmlFree(v);
                }
            }
            auto it = href.size() > 1 && href[0] == '#' ? m_ids.find(href.substr(1)) : m_ids.end();
            if (it == m_ids.end() || depth > 16) {
                Warn(Name(c) + ": reference '" + href + "' not found; skipped");
                return;
            }
            m = m * Affine{1, 0, 0, 1, Length(Attr(c, "x")), Length(Attr(c, "y"))};
            const std::string target(reinterpret_cast<const char*>(it->second->name));
            if (target == "symbol") {
                Walk(it->second, m, Resolve(it->second, s), depth + 1);
            } else {
                Visit(it->second, target, m, s, depth + 1);
            }
        } else if (kSilent.count(tag)) {
            if (tag == "style")
                Warn("<style> sheets are not supported; use attributes or style=\"...\"");
        } else {
            Warn(Name(c) + ": <" + tag + "> is not supported and is skipped");
        }
    }

    const SvgLoadOptions& m_options;
    SvgDocument& m_doc;
    std::map<std::string, xmlNode*> m_ids;
    std::set<std::string> m_warned;
    double m_viewWidth = 0, m_viewHeight = 0;
};

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

}  // namespace

SvgDocument ParseSvg(const std::string& text, const SvgLoadOptions& options) {
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "input.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* err = xmlGetLastError();
        throw SvgError(std::string("not readable as XML") +
                       (err && err->message ? ": " + Trim(err->message) : ""));
    }
    SvgDocument result;
    Loader(options, result).Load(xmlDocGetRootElement(doc.get()));
    return result;
}

SvgDocument LoadSvg(const std::string& path, const SvgLoadOptions& options) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SvgError("cannot open " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSvg(text.str(), options);
}

}  // namespace pictool
