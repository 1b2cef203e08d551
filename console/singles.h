#pragma once
// Quantities are IEEE singles: the arithmetic inside one formula runs in double, and the result
// is rounded to a single where it is stored.
namespace tsbox {

// A stored single, widened for the arithmetic of one formula.
constexpr double wide(float v) {
    return static_cast<double>(v);
}

// The result of a formula as it is stored: rounded to the nearest single.
constexpr float single(double v) {
    return static_cast<float>(v);
}

} // namespace tsbox
