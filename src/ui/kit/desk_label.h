#pragma once
// A text of the desk kit in one of the palette's tones, read at paint time so
// that it follows the theme: one line cut with an ellipsis, or wrapped with
// the style's line height (never inside an amount), or a figure that shrinks,
// then wraps, before it is cut.
#include <QColor>
#include <QFont>
#include <QWidget>

struct FigureFit;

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
    QColor color;           // beats the tone when valid
    bool onOwnWash = false; // the colour lies on a pale wash of itself (a status pill)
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
    // A figure (an amount, a count and its word) that should read whole: too long for its width it is
    // drawn smaller, down to `minSize`, then on more lines broken outside its numbers (FigureLayout),
    // before it is cut; it is never squeezed below its widest piece at `minSize`. 0: cut at once.
    void setShrinkToFit(qreal minSize);
    bool isFigure() const { return m_shrinkTo > 0; }
    // The text as drawn now (elided when it does not fit).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap || isFigure(); }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int lineSpacing() const;
    void updatePolicy();
    FigureFit figureFit(int width) const;
    QString m_text;
    DeskTextStyle m_style;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wrap = false;
    qreal m_shrinkTo = 0;
};
