#include "platform/ui/Easing.h"

#include <algorithm>
#include <cmath>

namespace molvan::ui {

namespace {

// A cubic Bezier from (0, 0) to (1, 1) through (x1, y1) and (x2, y2): solve x(s) = t for s, return y(s).
double bezier(double x1, double y1, double x2, double y2, double t)
{
    const auto coord = [](double p1, double p2, double s) {
        const double u = 1.0 - s;
        return 3.0 * u * u * s * p1 + 3.0 * u * s * s * p2 + s * s * s;
    };
    const auto slope = [](double p1, double p2, double s) {
        const double u = 1.0 - s;
        return 3.0 * u * u * p1 + 6.0 * u * s * (p2 - p1) + 3.0 * s * s * (1.0 - p2);
    };
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double dx = coord(x1, x2, s) - t;
        if (std::abs(dx) < 1e-9)
            return coord(y1, y2, s);
        const double d = slope(x1, x2, s);
        if (std::abs(d) < 1e-9)
            break;
        s -= dx / d;
    }
    // Newton did not settle (flat slope near an end): fall back to bisection, which always converges.
    double lo = 0.0, hi = 1.0;
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = coord(x1, x2, s);
        if (std::abs(x - t) < 1e-9)
            break;
        (x < t ? lo : hi) = s;
        s = (lo + hi) / 2.0;
    }
    return coord(y1, y2, s);
}

} // namespace

double ease(Curve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0.0 || t == 1.0)
        return t;
    switch (curve) {
    case Curve::linear:
        return t;
    case Curve::easeIn:
        return bezier(0.42, 0.0, 1.0, 1.0, t);
    case Curve::easeOut:
        return bezier(0.0, 0.0, 0.58, 1.0, t);
    case Curve::easeInOut:
        return bezier(0.42, 0.0, 0.58, 1.0, t);
    }
    return t;
}

} // namespace molvan::ui
