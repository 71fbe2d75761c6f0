#pragma once
// A text of the desk kit in one of the palette's tones, read at paint time so
// that it follows the theme: one line cut with an ellipsis, or wrapped with
// the style's line height.
#include <QColor>
#include <QFont>
#include <QWidget>

enum class DeskTextTone { text, muted, accent, danger };

struct DeskTextStyle {
    DeskTextStyle(qreal size = 14, int weight = 400, DeskTextTone tone = DeskTextTone::text,
                  QColor color = {}, qreal letterSpacing = 0, qreal lineHeight = 0)
        : size(size), weight(weight), tone(tone), color(color), letterSpacing(letterSpacing),
          lineHeight(lineHeight)
    {
    }

    qreal size = 14;
    int weight = 400;
    DeskTextTone tone = DeskTextTone::text;
    QColor color; // beats the tone when valid
    qreal letterSpacing = 0;
    qreal lineHeight = 0; // a multiple of the size; 0: the font's own

    QFont font() const;
    QColor colorFor(bool dark) const;
    bool operator==(const DeskTextStyle&) const = default;
};

class DeskLabel : public QWidget {
    Q_OBJECT
  public:
    DeskLabel(const QString& text, const DeskTextStyle& style, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setTextStyle(const DeskTextStyle& style);
    const DeskTextStyle& textStyle() const { return m_style; }
    void setAlignment(Qt::Alignment alignment);
    // Wrapped over several lines instead of one line with an ellipsis.
    void setWrap(bool wrap);
    // On one line, a text too long for the width is drawn smaller, down to `minSize`, before it is
    // cut (an amount that should read whole); 0: cut at once.
    void setShrinkToFit(qreal minSize);
    // The text as drawn now (elided when it does not fit).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int lineSpacing() const;
    QFont shownFont() const;
    QString m_text;
    DeskTextStyle m_style;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wrap = false;
    qreal m_shrinkTo = 0;
};
