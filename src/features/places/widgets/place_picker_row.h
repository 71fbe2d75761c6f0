#pragma once
// One row of the place picker: a tinted rounded square with a glyph, a title
// on one line, an optional muted subtitle, and at the end a check mark, a
// small progress ring or a short text. A click (or Space) runs the row.
#include "ui/kit/desk_label.h"

#include <QAbstractButton>
#include <optional>

class QTimer;

class PlacePickerRow : public QAbstractButton {
    Q_OBJECT
  public:
    struct Spec {
        QString icon = {};
        // The glyph's tone, and its square's tint; the colours are the theme's when painted.
        DeskTextTone tone = DeskTextTone::accent;
        QString title = {};
        QString subtitle = {}; // empty: none
        QString trailing = {}; // text at the end when neither checked nor busy
        bool checked = false;
        bool busy = false;
        std::optional<DeskTextTone> titleTone = {}; // none: the main text
    };
    static constexpr int kHeight = 60;

    explicit PlacePickerRow(Spec spec, QWidget* parent = nullptr);
    const Spec& spec() const { return m_spec; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    Spec m_spec;
    bool m_hovered = false;
    int m_spin = 0;
    QTimer* m_spinner = nullptr;
};
