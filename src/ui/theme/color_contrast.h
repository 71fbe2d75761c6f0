#pragma once
// How well one colour reads on another: relative luminance and the contrast ratio of WCAG 2 (1 to 21; 4.5
// for body text, 3 for large text and icons).
#include <QColor>

namespace ColorContrast {
double luminance(const QColor& color);
double ratio(const QColor& a, const QColor& b);
} // namespace ColorContrast
