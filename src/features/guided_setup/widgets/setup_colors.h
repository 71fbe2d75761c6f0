#pragma once
// The palette of the guided setup's views, read from the theme of the widget
// that paints (so it follows a theme change), and the setup's fixed colours.
#include <QColor>

class QWidget;
class QPainter;
class QRectF;

struct SetupColors {
    bool dark = false;

    static SetupColors of(const QWidget* widget);
    static QColor accent() { return QColor(0xFF0A66C2); }
    static QColor accentEnd() { return QColor(0xFF1E88E5); }
    static QColor success() { return QColor(0xFF22C55E); }
    static QColor error() { return QColor(0xFFEF4444); }

    // A setup colour drawn as a line, ring or text over the setup's surfaces: as given in the light variant,
    // in the theme's reading tone in the dark one (the accent becomes the accent-text blue).
    QColor tone(const QColor& color) const;
    QColor text() const;
    QColor secondary() const;
    QColor border() const;
    QColor card() const;
    QColor field() const;
    // The accent tint of a selected card: 7 % (18 % in the dark variant).
    QColor selectedFill() const;
    // The light variant's soft shadow under a rounded box (nothing when dark).
    void paintSoftShadow(QPainter& painter, const QRectF& box, qreal radius) const;
};
