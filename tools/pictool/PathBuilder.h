#pragma once
// Turns SVG path data and basic shapes into flat polylines in picture pixels: curves and
// arcs are flattened after the transform, within a tolerance measured in the output.

#include <string>
#include <vector>

#include "tools/pictool/Geometry.h"

namespace pictool {

struct Subpath {
    Contour points;
    bool closed = false;
};

class PathBuilder {
public:
    // At most `maxPoints` points may be emitted; one more throws InputRefused, as does a point
    // beyond kMaxPixel.
    PathBuilder(const Affine& transform, double tolerance, std::size_t maxPoints)
        : m_t(transform), m_tolerance(tolerance), m_maxPoints(maxPoints) {}

    void MoveTo(Point p);
    void LineTo(Point p);
    void CubicTo(Point c1, Point c2, Point p);
    void QuadTo(Point c, Point p);
    // SVG's elliptical arc from the current point.
    void ArcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, Point p);
    void Close();

    // Parses SVG path data; throws std::runtime_error on malformed data (the path is then
    // kept up to the error, as SVG renderers do, by the caller's choice).
    void AppendPathData(const std::string& d);

    void Rect(double x, double y, double w, double h, double rx, double ry);
    void Ellipse(double cx, double cy, double rx, double ry);
    void Poly(const std::vector<double>& coordinates, bool closed);

    std::vector<Subpath> Take();
    std::size_t PointCount() const { return m_points; }

private:
    void Emit(Point transformed);
    void FinishSubpath();

    Affine m_t;
    double m_tolerance;
    std::size_t m_maxPoints;
    std::size_t m_points = 0;
    std::vector<Subpath> m_done;
    Subpath m_current;
    Point m_start;        // user space
    Point m_pen;          // user space
    Point m_lastControl;  // for S and T
    char m_lastCommand = 0;
};

// Numbers of an attribute such as points="1,2 3 4"; stops at the first non-number. Throws
// InputRefused for a number pictool does not accept.
std::vector<double> ParseNumberList(const std::string& text);

}  // namespace pictool
