#pragma once

namespace molvan::ui {

// Timing curves of the system's animations. The Bezier control points are the conventional ones:
// ease-in (0.42, 0) → (1, 1), ease-out (0, 0) → (0.58, 1), ease-in-out (0.42, 0) → (0.58, 1).
enum class Curve { easeInOut, easeIn, easeOut, linear };

// Maps linear progress t in [0, 1] to eased progress in [0, 1]; t outside the range is clamped.
//
//   double y = ease(Curve::easeIn, 0.5); // ≈ 0.315
[[nodiscard]] double ease(Curve curve, double t);

} // namespace molvan::ui
