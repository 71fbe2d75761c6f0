#pragma once
// The keyboard-focus ring: a 2 px accent outline along the inside of the
// focused control, following its own corners, clearer than any hover tint,
// in both themes. One ring exists at a time; it shows while the keyboard
// leads (the last input was a key, not a click).
#include <QPointer>
#include <QWidget>

class DeskFocusRing : public QWidget {
    Q_OBJECT
  public:
    static constexpr qreal kWidth = 2;

    // The control the ring now surrounds, or none.
    static QWidget* ringed();
    // Whether `control` shows the ring now.
    static bool shows(const QWidget* control);
    // Puts the ring on `control` (none: takes it away).
    static void follow(QWidget* control);

    // A field without a frame of its own (a bare input in a search box): its ring goes around the box
    // that holds it, its parent, instead of inside that box over its text.
    static void ringParent(QWidget* field);
    // The widget the ring surrounds when `control` has the focus.
    static QWidget* ringedFor(QWidget* control);

    // The corner radius of the ring on `control` (default: its height's half, at most 12).
    static void setRadius(QWidget* control, qreal radius);
    static qreal radiusOf(const QWidget* control);

    static QColor color(bool dark);
    // The ring's colour on the controls inside `surface` (or on `surface`
    // itself), for a surface of the accent's own colour where the usual ring
    // would not show; the nearest one set wins. An invalid colour clears it.
    static void setColorWithin(QWidget* surface, const QColor& color);
    // The colour of the ring on `control`.
    static QColor colorOn(const QWidget* control);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit DeskFocusRing(QWidget* control);
    void place();
    static QPointer<DeskFocusRing>& instance();
};
