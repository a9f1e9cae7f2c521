/*
 * Turns path commands and basic shapes into lists of points already in picture pixels. Scanner
 * splits the text, AppendPathData resolves relative coordinates and implied commands, and curves
 * are reduced step by step: arcs and quadratics become cubics, and cubics become points. Pen,
 * start and control points stay in user space and go through the transform on the way to Emit,
 * which checks the limits and drops repeats. A subpath is collected in m_current until a move, a
 * close or Take hands it to m_done, so Take comes last.
 */
#include "tools/pictool/PathBuilder.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "tools/pictool/SvgLimits.h"
#include "tools/pictool/SvgNumber.h"

namespace pictool {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A reader over the path grammar: numbers with optional commas, flags as single digits.
class Scanner {
public:
    // Keeps a reference, so the text must outlive the scanner.
    explicit Scanner(const std::string& s) : m_s(s) {}

    void SkipSeparators() {
        while (m_i < m_s.size() &&
               (std::isspace(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == ',')) {
            ++m_i;
        }
    }
    bool AtEnd() {
        SkipSeparators();
        return m_i >= m_s.size();
    }
    bool NextIsNumber() {
        SkipSeparators();
        if (m_i >= m_s.size()) {
            return false;
        }
        const char c = m_s[m_i];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' ||
               SpellsNonFinite(m_s, m_i);
    }
    // Reads without testing for the end, so call it only after AtEnd has returned false.
    char Command() {
        SkipSeparators();
        return m_s[m_i++];
    }
    double Number() {
        SkipSeparators();
        const std::size_t at = m_i;
        if (const auto v = ReadNumber(m_s, m_i))
            return *v;
        throw std::runtime_error("expected a number at position " + std::to_string(at));
    }
    // Takes one character only, since flags may be written without separators: in 0110 10 the two
    // flags are 0 and 1 and the end point is 10, 10.
    bool Flag() {
        SkipSeparators();
        if (m_i < m_s.size() && (m_s[m_i] == '0' || m_s[m_i] == '1')) {
            return m_s[m_i++] == '1';
        }
        throw std::runtime_error("expected an arc flag at position " + std::to_string(m_i));
    }

private:
    const std::string& m_s;
    std::size_t m_i = 0;
};

double Dist(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Transformed points stay finite and near the picture, so the tessellator and every area and
// grid computation after it work with ordinary numbers.
void CheckPixel(Point q) {
    // NaN fails both comparisons and so falls through to the refusal.
    if (std::fabs(q.x) <= kMaxPixel && std::fabs(q.y) <= kMaxPixel)
        return;
    std::ostringstream text;
    text << "a point lands at (" << q.x << ", " << q.y << ") px after its transforms, ";
    if (std::isfinite(q.x) && std::isfinite(q.y)) {
        text << "beyond ±" << BoundText(kMaxPixel)
             << " px, the farthest from the picture pictool accepts";
    } else {
        text << "not a finite place: the transforms overflow";
    }
    throw InputRefused(text.str());
}

}  // namespace

// The limit is tested after the repeat check, so a repeated point costs nothing. m_points counts
// over all subpaths, including points FinishSubpath later drops.
void PathBuilder::Emit(Point q) {
    CheckPixel(q);
    if (!m_current.points.empty()) {
        const Point& last = m_current.points.back();
        if (last.x == q.x && last.y == q.y) {
            return;
        }
    }
    if (m_points >= m_maxPoints) {
        std::ostringstream text;
        text << "the picture comes to more than " << kMaxPoints
             << " outline points once curves are flattened, more than pictool builds; simplify "
                "the drawing";
        throw InputRefused(text.str());
    }
    ++m_points;
    m_current.points.push_back(q);
}

// A lone point, as left by a move followed by another move, is dropped. A closed subpath is stored
// without repeating its start, since the closed flag already implies the last edge; Emit has
// removed adjacent repeats, so at least two points remain.
void PathBuilder::FinishSubpath() {
    if (m_current.points.size() >= 2) {
        if (m_current.closed) {
            const Point& f = m_current.points.front();
            const Point& l = m_current.points.back();
            if (f.x == l.x && f.y == l.y) {
                m_current.points.pop_back();
            }
        }
        m_done.push_back(std::move(m_current));
    }
    m_current = Subpath{};
}

void PathBuilder::MoveTo(Point p) {
    FinishSubpath();
    m_start = m_pen = m_lastControl = p;
    Emit(m_t.Apply(p));
}

void PathBuilder::LineTo(Point p) {
    // After a close there is no open subpath, so the next one begins at the pen, which Close put
    // back at the start.
    if (m_current.points.empty()) {
        Emit(m_t.Apply(m_pen));
    }
    m_pen = m_lastControl = p;
    Emit(m_t.Apply(p));
}

void PathBuilder::CubicTo(Point c1, Point c2, Point p) {
    if (m_current.points.empty()) {
        Emit(m_t.Apply(m_pen));
    }
    const Point p0 = m_t.Apply(m_pen), p1 = m_t.Apply(c1), p2 = m_t.Apply(c2), p3 = m_t.Apply(p);
    for (const Point& q : {p1, p2, p3})
        CheckPixel(q);  // before the step count is taken from them
    const double dd = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                               std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    // Chords of a cubic cut into n equal steps stray at most 0.75 * dd / n² from it, and solving
    // for n gives this count. With dd = 12 and a tolerance of 0.1 the root of 90 is 9.49, so 10
    // pieces. A straight, evenly spaced curve has dd = 0 and gets 1.
    const int n =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dd / m_tolerance))), 1, 256);
    // Starts at 1 because the pen's point is already emitted; at i = n the weights are 0, 0, 0, 1,
    // so the curve ends exactly on p3.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        Emit({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
              w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
    }
    m_pen = p;
    m_lastControl = c2;
}

// The same curve as a cubic, with controls two thirds of the way from each end to c. CubicTo
// leaves its own second control in m_lastControl, so c is put back afterwards for a following T to
// reflect.
void PathBuilder::QuadTo(Point c, Point p) {
    const Point from = m_pen;
    CubicTo({from.x + 2.0 / 3 * (c.x - from.x), from.y + 2.0 / 3 * (c.y - from.y)},
            {p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y)}, p);
    m_lastControl = c;
}

void PathBuilder::ArcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep,
                        Point p) {
    const Point from = m_pen;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Coinciding ends draw nothing, which is why Ellipse needs two arcs.
    if (Dist(from, p) == 0) {
        return;
    }
    if (rx == 0 || ry == 0) {
        LineTo(p);
        return;
    }
    // Endpoint to centre parametrisation (SVG implementation notes, F.6.5).
    const double phi = rotationDegrees * kPi / 180, cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (from.x - p.x) / 2, dy = (from.y - p.y) / 2;
    const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    // Radii too small to reach the end point grow just enough. Computed from their ratio,
    // which squaring tiny radii would lose to underflow.
    const double r = std::max(rx, ry), ax = rx / r, ay = ry / r;
    // How large the greater radius must be to span the ends while keeping the ratio. Two radii of
    // 1 with ends 4 apart give a reach of 2, so both become 2 and the arc is a half circle.
    const double reach = std::hypot(x1 / ax, y1 / ay);
    if (reach > r) {
        rx = ax * reach;
        ry = ay * reach;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two centres fit the same ends and radii; the flags pick one by the sign of k.
    if (largeArc == sweep) {
        k = -k;
    }
    const double cxp = k * rx * y1 / ry, cyp = -k * ry * x1 / rx;
    const double cx = cp * cxp - sp * cyp + (from.x + p.x) / 2;
    const double cy = sp * cxp + cp * cyp + (from.y + p.y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) ||
        !std::isfinite(delta)) {
        LineTo(p);  // radii too small for the arithmetic: the arc degenerates to its chord
        return;
    }
    // atan2 gives the turn within half a circle either way; a full turn is added or removed so
    // that its sign follows sweep: with sweep set, -90 degrees becomes 270.
    if (!sweep && delta > 0) {
        delta -= 2 * kPi;
    } else if (sweep && delta < 0) {
        delta += 2 * kPi;
    }
    // Cubic pieces of at most 90 degrees each.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)));
    const double step = delta / pieces;
    // Control distance that makes a cubic follow the arc, as a share of the tangent; about 0.552
    // for a quarter turn.
    const double alpha = 4.0 / 3 * std::tan(step / 4);
    auto on = [&](double t) {
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        return Point{cp * ex - sp * ey + cx, sp * ex + cp * ey + cy};
    };
    auto tangent = [&](double t) {
        const double ex = -rx * std::sin(t), ey = ry * std::cos(t);
        return Point{cp * ex - sp * ey, sp * ex + cp * ey};
    };
    double t = theta1;
    for (int i = 0; i < pieces; ++i) {
        const Point a = on(t), b = on(t + step);
        const Point ta = tangent(t), tb = tangent(t + step);
        // The last piece ends on the given point itself, not on one rounded through sines and
        // cosines, so the next command starts exactly there.
        const Point end = i == pieces - 1 ? p : b;
        CubicTo({a.x + alpha * ta.x, a.y + alpha * ta.y}, {b.x - alpha * tb.x, b.y - alpha * tb.y},
                end);
        t += step;
    }
    m_lastControl = p;
}

void PathBuilder::Close() {
    m_current.closed = true;
    m_pen = m_lastControl = m_start;
    FinishSubpath();
}

// Points from before an error stay in the builder, since each command is drawn as soon as its
// numbers are read.
void PathBuilder::AppendPathData(const std::string& d) {
    Scanner s(d);
    char command = 0;
    while (!s.AtEnd()) {
        // A number where a command could stand repeats the previous command, so M 0 0 10 0 10 10
        // is one move and two lines.
        if (!s.NextIsNumber()) {
            command = s.Command();
        } else if (command == 0) {
            throw std::runtime_error("path data does not start with a command");
        } else if (command == 'M') {
            command = 'L';  // extra pairs after a move are lines
        } else if (command == 'm') {
            command = 'l';
        } else if (command == 'Z' || command == 'z') {
            // A closepath takes no numbers; left in place they would stop the scan for ever.
            throw std::runtime_error("numbers after a closepath");
        }
        const bool rel = std::islower(static_cast<unsigned char>(command));
        // Taken once per command, so all points of a relative curve are measured from where it
        // began.
        const Point o = rel ? m_pen : Point{0, 0};
        auto pt = [&] {
            const double x = s.Number();
            const double y = s.Number();
            return Point{o.x + x, o.y + y};
        };
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        const bool smoothCubic = m_lastCommand == 'C' || m_lastCommand == 'S';
        const bool smoothQuad = m_lastCommand == 'Q' || m_lastCommand == 'T';
        // Mirrors the last control point through the pen, but only after a curve of the same kind;
        // otherwise the pen itself serves as the control.
        auto reflect = [&](bool smooth) {
            return smooth ? Point{2 * m_pen.x - m_lastControl.x, 2 * m_pen.y - m_lastControl.y}
                          : m_pen;
        };
        switch (upper) {
            case 'M':
                MoveTo(pt());
                break;
            case 'L':
                LineTo(pt());
                break;
            case 'H': {
                const double x = s.Number();
                LineTo({(rel ? m_pen.x : 0) + x, m_pen.y});
                break;
            }
            case 'V': {
                const double y = s.Number();
                LineTo({m_pen.x, (rel ? m_pen.y : 0) + y});
                break;
            }
            case 'C': {
                const Point c1 = pt(), c2 = pt(), p = pt();
                CubicTo(c1, c2, p);
                break;
            }
            case 'S': {
                const Point c1 = reflect(smoothCubic);
                const Point c2 = pt(), p = pt();
                CubicTo(c1, c2, p);
                break;
            }
            case 'Q': {
                const Point c = pt(), p = pt();
                QuadTo(c, p);
                break;
            }
            case 'T': {
                const Point c = reflect(smoothQuad);
                QuadTo(c, pt());
                break;
            }
            case 'A': {
                const double rx = s.Number(), ry = s.Number(), rot = s.Number();
                const bool large = s.Flag(), sweep = s.Flag();
                ArcTo(rx, ry, rot, large, sweep, pt());
                break;
            }
            case 'Z':
                Close();
                break;
            default:
                throw std::runtime_error(std::string("unknown path command '") + command + "'");
        }
        m_lastCommand = upper;
    }
}

void PathBuilder::Rect(double x, double y, double w, double h, double rx, double ry) {
    if (w <= 0 || h <= 0) {
        return;
    }
    if (rx <= 0 && ry <= 0) {
        MoveTo({x, y});
        LineTo({x + w, y});
        LineTo({x + w, y + h});
        LineTo({x, y + h});
        Close();
        return;
    }
    // One missing radius copies the other, then each is capped at half its side. For w = 10, h =
    // 4, rx = 3 and ry = 0, ry becomes 3 and then 2; the upright sides shrink to nothing and Emit
    // drops their repeated points.
    if (rx <= 0)
        rx = ry;
    if (ry <= 0)
        ry = rx;
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    MoveTo({x + rx, y});
    LineTo({x + w - rx, y});
    ArcTo(rx, ry, 0, false, true, {x + w, y + ry});
    LineTo({x + w, y + h - ry});
    ArcTo(rx, ry, 0, false, true, {x + w - rx, y + h});
    LineTo({x + rx, y + h});
    ArcTo(rx, ry, 0, false, true, {x, y + h - ry});
    LineTo({x, y + ry});
    ArcTo(rx, ry, 0, false, true, {x + rx, y});
    Close();
}

void PathBuilder::Ellipse(double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    MoveTo({cx + rx, cy});
    ArcTo(rx, ry, 0, false, true, {cx - rx, cy});
    ArcTo(rx, ry, 0, false, true, {cx + rx, cy});
    Close();
}

// Fewer than two points draw nothing, and an odd last number is ignored.
void PathBuilder::Poly(const std::vector<double>& xy, bool closed) {
    if (xy.size() < 4) {
        return;
    }
    MoveTo({xy[0], xy[1]});
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        LineTo({xy[i], xy[i + 1]});
    }
    if (closed) {
        Close();
    }
}

std::vector<Subpath> PathBuilder::Take() {
    FinishSubpath();
    return std::move(m_done);
}

std::vector<double> ParseNumberList(const std::string& text) {
    std::vector<double> out;
    Scanner s(text);
    while (s.NextIsNumber()) {
        out.push_back(s.Number());
    }
    return out;
}

}  // namespace pictool
