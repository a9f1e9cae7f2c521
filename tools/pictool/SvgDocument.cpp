#include "tools/pictool/SvgDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "tools/pictool/PaintCost.h"
#include "tools/pictool/ShapeCopies.h"
#include "tools/pictool/SvgLimits.h"
#include "tools/pictool/SvgNumber.h"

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
    std::size_t at = 0;
    const auto number = ReadNumber(s, at);
    if (!number) {
        return fallback;
    }
    const double v = *number;
    const std::string unit = s.substr(at);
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
        const std::vector<double> box =
            Refusing(root, "viewBox", [&] { return ParseNumberList(Attr(root, "viewBox")); });
        double vx = 0, vy = 0, vw = Len(root, "width"), vh = Len(root, "height");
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
        if (m_doc.width < 1 || m_doc.height < 1) {
            std::ostringstream text;
            text << "the SVG's size " << vw << " x " << vh << " makes a picture " << m_doc.width
                 << " x " << m_doc.height << " px, under one pixel across";
            throw SvgError(text.str());
        }
        m_viewWidth = vw;
        m_viewHeight = vh;
        const Affine base{scale, 0, 0, scale, -vx * scale, -vy * scale};
        Walk(root, base, Style{}, 0);
        if (const int dropped = DropHiddenCopies(m_doc.shapes)) {
            Warn(std::to_string(dropped) +
                 " shapes dropped, each the same outline, fill and stroke as a shape painted over "
                 "it");
        }
        if (const double painted = PaintedPictures(m_doc); painted > kMaxPaintedPictures) {
            throw SvgError("the shapes together paint " + std::to_string(std::lround(painted)) +
                           " times the picture's area, more than the " +
                           BoundText(kMaxPaintedPictures) +
                           " pictool draws; remove shapes hidden under others");
        }
    }

private:
    void Warn(const std::string& text) {
        if (m_warned.insert(text).second) {
            m_doc.warnings.push_back(text);
        }
    }

    // Runs the parse of one attribute's numbers; a number pictool refuses ends the load with
    // the element and the attribute named.
    template <typename F>
    static auto Refusing(xmlNode* n, const std::string& attribute, F&& parse) -> decltype(parse()) {
        try {
            return parse();
        } catch (const InputRefused& e) {
            throw SvgError(Name(n) + ": " + attribute + ": " + e.what());
        }
    }

    static double Len(xmlNode* n, const char* attribute, double reference = 0,
                      double fallback = 0) {
        return Refusing(n, attribute,
                        [&] { return Length(Attr(n, attribute), reference, fallback); });
    }

    // Depth first without recursion, whatever depth the XML reader allows.
    void IndexIds(xmlNode* root) {
        for (xmlNode* n = root; n;) {
            if (n->type == XML_ELEMENT_NODE) {
                const std::string id = Attr(n, "id");
                if (!id.empty())
                    m_ids.emplace(id, n);
            }
            if (n->type == XML_ELEMENT_NODE && n->children) {
                n = n->children;
                continue;
            }
            while (n && n != root && !n->next)
                n = n->parent;
            n = n && n != root ? n->next : nullptr;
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
                const auto p = Refusing(
                    c, "stop-color", [&] { return ParseColor(colour.empty() ? "black" : colour); });
                if (p)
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
        Refusing(n, key, [&] { ApplyValue(s, key, rawValue, n); });
    }

    void ApplyValue(Style& s, const std::string& key, const std::string& rawValue, xmlNode* n) {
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
            const std::vector<double> a = Refusing(n, "transform", [&] {
                return ParseNumberList(text.substr(open + 1, close - open - 1));
            });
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
        PathBuilder pb(m, m_options.tolerance, kMaxPoints - m_points);
        // Where a refused point comes from: the geometry attribute, or the shape as a whole.
        const std::string geometry = tag == "path"                           ? ": d"
                                     : tag == "polygon" || tag == "polyline" ? ": points"
                                                                             : "";
        try {
            if (tag == "path") {
                pb.AppendPathData(Attr(n, "d"));
            } else if (tag == "rect") {
                const double w = Len(n, "width", m_viewWidth), h = Len(n, "height", m_viewHeight);
                pb.Rect(Len(n, "x", m_viewWidth), Len(n, "y", m_viewHeight), w, h,
                        Len(n, "rx", m_viewWidth, -1), Len(n, "ry", m_viewHeight, -1));
            } else if (tag == "circle") {
                const double r = Len(n, "r");
                pb.Ellipse(Len(n, "cx", m_viewWidth), Len(n, "cy", m_viewHeight), r, r);
            } else if (tag == "ellipse") {
                pb.Ellipse(Len(n, "cx", m_viewWidth), Len(n, "cy", m_viewHeight),
                           Len(n, "rx", m_viewWidth), Len(n, "ry", m_viewHeight));
            } else if (tag == "polygon" || tag == "polyline") {
                pb.Poly(ParseNumberList(Attr(n, "points")), tag == "polygon");
            } else if (tag == "line") {
                pb.Poly({Len(n, "x1"), Len(n, "y1"), Len(n, "x2"), Len(n, "y2")}, false);
            }
        } catch (const SvgError&) {
            throw;
        } catch (const InputRefused& e) {
            throw SvgError(Name(n) + geometry + ": " + e.what());
        } catch (const std::exception& e) {
            Warn(Name(n) + ": " + e.what() + "; the shape is kept up to there");
        }
        m_points += pb.PointCount();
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
            if (shape.stroked && !(std::fabs(shape.strokeWidth) <= kMaxPixel)) {
                std::ostringstream text;
                text << shape.name << ": stroke-width comes to " << shape.strokeWidth
                     << " px after its transforms, beyond the " << BoundText(kMaxPixel)
                     << " px pictool accepts";
                throw SvgError(text.str());
            }
            if (m_doc.shapes.size() >= static_cast<std::size_t>(kMaxShapes)) {
                throw SvgError(shape.name + ": more than " + std::to_string(kMaxShapes) +
                               " shapes once <use> references are expanded, more than pictool "
                               "builds");
            }
            m_doc.shapes.push_back(std::move(shape));
        }
    }

    void Walk(xmlNode* n, const Affine& parentMatrix, const Style& parentStyle, int depth) {
        if (depth > kMaxNesting) {
            throw SvgError(Name(n) + ": elements nested deeper than " +
                           std::to_string(kMaxNesting) +
                           " levels (each <use> counting as one), deeper than pictool reads");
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
        if (++m_elements > kMaxElements) {
            throw SvgError(Name(c) + ": more than " + std::to_string(kMaxElements) +
                           " elements once <use> references are expanded, more than pictool "
                           "reads");
        }
        Affine m = parentMatrix * ParseTransform(Attr(c, "transform"), c);
        const Style s = Resolve(c, parentStyle);
        if (!s.visible && tag != "g")
            return;
        if (tag == "g" || tag == "a" || tag == "switch") {
            if (s.visible)
                Walk(c, m, s, depth + 1);
        } else if (tag == "svg") {
            m = m * Affine{1, 0, 0, 1, Len(c, "x"), Len(c, "y")};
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
            if (it == m_ids.end()) {
                Warn(Name(c) + ": reference '" + href + "' not found; skipped");
                return;
            }
            CheckReference(c, it->second, href);
            m = m * Affine{1, 0, 0, 1, Len(c, "x"), Len(c, "y")};
            const std::string target(reinterpret_cast<const char*>(it->second->name));
            m_expanding.push_back(c);
            if (target == "symbol") {
                Walk(it->second, m, Resolve(it->second, s), depth + 1);
            } else {
                Visit(it->second, target, m, s, depth + 1);
            }
            m_expanding.pop_back();
        } else if (kSilent.count(tag)) {
            if (tag == "style")
                Warn("<style> sheets are not supported; use attributes or style=\"...\"");
        } else {
            Warn(Name(c) + ": <" + tag + "> is not supported and is skipped");
        }
    }

    // A <use> inside what it refers to, or met again while it is being expanded, would expand
    // forever; a long chain of them multiplies the work.
    void CheckReference(xmlNode* use, xmlNode* target, const std::string& href) const {
        bool inside = false;
        for (xmlNode* n = use; n && !inside; n = n->parent)
            inside = n == target;
        if (inside || std::find(m_expanding.begin(), m_expanding.end(), use) != m_expanding.end()) {
            throw SvgError(Name(use) + ": the reference '" + href +
                           "' leads back to this <use>, so it would never end");
        }
        if (m_expanding.size() >= static_cast<std::size_t>(kMaxUseNesting)) {
            throw SvgError(Name(use) + ": more than " + std::to_string(kMaxUseNesting) +
                           " <use> references expanded inside one another, more than pictool "
                           "reads");
        }
    }

    const SvgLoadOptions& m_options;
    SvgDocument& m_doc;
    std::map<std::string, xmlNode*> m_ids;
    std::vector<xmlNode*> m_expanding;  // the <use> elements being expanded, outermost first
    int m_elements = 0;
    std::size_t m_points = 0;
    std::set<std::string> m_warned;
    double m_viewWidth = 0, m_viewHeight = 0;
};

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// The reader's first error says what is wrong; the ones after it follow from it. The handler
// is the calling thread's and is put back once the reading is done.
class FirstXmlError {
public:
    FirstXmlError() : m_previous(xmlStructuredError), m_previousContext(xmlStructuredErrorContext) {
        xmlSetStructuredErrorFunc(this, &FirstXmlError::Keep);
    }
    ~FirstXmlError() { xmlSetStructuredErrorFunc(m_previousContext, m_previous); }
    FirstXmlError(const FirstXmlError&) = delete;
    FirstXmlError& operator=(const FirstXmlError&) = delete;

    const std::string& Message() const { return m_message; }

private:
    static void Keep(void* self, xmlErrorPtr error) {
        auto* me = static_cast<FirstXmlError*>(self);
        if (me->m_message.empty() && error && error->message && error->level >= XML_ERR_ERROR)
            me->m_message = Trim(error->message);
    }

    xmlStructuredErrorFunc m_previous;
    void* m_previousContext;
    std::string m_message;
};

DocPtr ReadXml(const std::string& text, int extraOptions) {
    FirstXmlError first;
    DocPtr doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "input.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | extraOptions));
    if (!doc) {
        std::string message = first.Message();
        if (message.rfind("Excessive depth", 0) == 0) {
            message = "elements nested deeper than the XML reader's limit of 256 levels";
        }
        throw SvgError("not readable as XML" + (message.empty() ? "" : ": " + message));
    }
    return doc;
}

// Whether the document's own DTD declares entities. An external one is refused: a drawing
// never makes pictool read another file.
bool DeclaresEntities(xmlDoc* doc) {
    bool any = false;
    for (xmlNode* n = doc->intSubset ? doc->intSubset->children : nullptr; n; n = n->next) {
        if (n->type != XML_ENTITY_DECL)
            continue;
        const auto* entity = reinterpret_cast<const xmlEntity*>(n);
        if (entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
            entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ||
            entity->etype == XML_EXTERNAL_PARAMETER_ENTITY) {
            throw SvgError(std::string("the SVG declares the external entity '") +
                           reinterpret_cast<const char*>(entity->name) +
                           "'; pictool reads no file on a drawing's behalf");
        }
        any = true;
    }
    return any;
}

}  // namespace

SvgDocument ParseSvg(const std::string& text, const SvgLoadOptions& options) {
    if (text.size() > kMaxFileBytes) {
        throw SvgError("the SVG is " + std::to_string(text.size() >> 20) + " MB, above the " +
                       std::to_string(kMaxFileBytes >> 20) + " MB pictool reads");
    }
    // The first reading expands no entity and loads nothing. Only a document with entities of
    // its own is read again with them substituted, so that attribute values hold plain text:
    // the XML reader then applies its own bounds on how far entities may expand (billion
    // laughs and the like end in an error), where expanding them at each attribute read has
    // no bound at all.
    DocPtr doc = ReadXml(text, 0);
    if (DeclaresEntities(doc.get()))
        doc = ReadXml(text, XML_PARSE_NOENT);
    SvgDocument result;
    Loader(options, result).Load(xmlDocGetRootElement(doc.get()));
    return result;
}

SvgDocument LoadSvg(const std::string& path, const SvgLoadOptions& options) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        throw SvgError("cannot open " + path);
    }
    const std::streamoff size = in.tellg();
    if (size > static_cast<std::streamoff>(kMaxFileBytes)) {
        throw SvgError(path + " is " + std::to_string(size >> 20) + " MB, above the " +
                       std::to_string(kMaxFileBytes >> 20) + " MB pictool reads");
    }
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSvg(text.str(), options);
}

}  // namespace pictool
