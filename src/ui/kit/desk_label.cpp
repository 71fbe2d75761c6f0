#include "ui/kit/desk_label.h"

#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/figure_fit.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/spoken_amount.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

QFont DeskTextStyle::font() const
{
    QFont font = AppFonts::text(size, weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QColor DeskTextStyle::colorFor(bool dark) const
{
    if (color.isValid())
        return onOwnWash ? AppTheme::toneOnOwnWash(color, dark) : AppTheme::textTone(color, dark);
    switch (tone) {
    case DeskTextTone::muted:
        return DeskPalette::muted(dark);
    case DeskTextTone::accent:
        return DeskPalette::accentText(dark);
    case DeskTextTone::danger:
        return DeskPalette::danger(dark);
    case DeskTextTone::text:
        break;
    }
    return DeskPalette::text(dark);
}

DeskLabel::DeskLabel(const QString& text, const DeskTextStyle& style, QWidget* parent)
    : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFont(style.font());
    setText(text);
}

// An unchanged text or style asks for no layout and no paint: pages set
// their labels again on every change of what they show.
void DeskLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(spokenText(text));
    updateGeometry();
    update();
}

void DeskLabel::changeEvent(QEvent* event)
{
    // A masked amount is read in the new language.
    if (event->type() == QEvent::LanguageChange && holdsMask(m_text))
        setAccessibleName(spokenText(m_text));
    // A style sheet set again (a switch of theme) gives back the font the label had when first polished,
    // not the one of its style: the style's holds.
    if (event->type() == QEvent::FontChange && font() != m_style.font()) {
        setFont(m_style.font());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void DeskLabel::setTextStyle(const DeskTextStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    setFont(style.font());
    updateGeometry();
    update();
}

void DeskLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void DeskLabel::setWrap(bool wrap)
{
    m_wrap = wrap;
    updatePolicy();
}

void DeskLabel::updatePolicy()
{
    // A wrapped text takes the width it is given and grows downwards; a figure asks for its one line and
    // grows downwards when it has to wrap.
    QSizePolicy policy = m_wrap       ? QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum)
                         : isFigure() ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum)
                                      : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(hasHeightForWidth());
    setSizePolicy(policy);
    updateGeometry();
}

int DeskLabel::lineSpacing() const
{
    const QFontMetricsF metrics(font());
    return m_style.lineHeight > 0 ? int(std::ceil(m_style.size * m_style.lineHeight))
                                  : int(std::ceil(metrics.height()));
}

void DeskLabel::setShrinkToFit(qreal minSize)
{
    m_shrinkTo = minSize;
    updatePolicy();
    update();
}

FigureFit DeskLabel::figureFit(int width) const
{
    return FigureLayout::fit(m_text, font(), m_shrinkTo, width);
}

QString DeskLabel::shownText() const
{
    if (m_wrap)
        return m_text;
    if (isFigure()) {
        const FigureFit fit = figureFit(width());
        return fit.cut ? fit.lines.join(u' ') : m_text;
    }
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
}

QSize DeskLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 1, lineSpacing()};
}

QSize DeskLabel::minimumSizeHint() const
{
    if (m_wrap)
        return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
    // A figure is never squeezed below its widest piece at its smallest size.
    QFont smallest = font();
    smallest.setPixelSize(qMax(1, int(m_shrinkTo)));
    const int least = isFigure() ? int(std::ceil(FigureLayout::widestPiece(m_text, smallest))) + 1 : 0;
    return {least, lineSpacing()};
}

int DeskLabel::heightForWidth(int width) const
{
    if (isFigure() && !m_wrap) {
        const FigureFit fit = figureFit(width);
        if (fit.lines.size() < 2)
            return lineSpacing();
        return int(std::ceil(fit.lines.size() * QFontMetricsF(fit.font).height()));
    }
    if (!m_wrap)
        return lineSpacing();
    // A layout asks at its own width even when the label is capped narrower (an aligned label
    // with a maximum width): the lines are those of the width it will get.
    width = qMin(width, maximumWidth());
    QTextLayout layout(FigureLayout::keepAmountsWhole(m_text), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, width));
        ++lines;
    }
    layout.endLayout();
    return qMax(1, lines) * lineSpacing();
}

void DeskLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(
        DeskFixedSurface::shownColor(this, m_style.color, m_style.colorFor(AppTheme::isDark(this))));
    if (isFigure() && !m_wrap) {
        const FigureFit fit = figureFit(width());
        painter.setFont(fit.font);
        const qreal line = QFontMetricsF(fit.font).height();
        const qreal block = fit.lines.size() * line;
        qreal y = (m_alignment & Qt::AlignTop)      ? 0
                  : (m_alignment & Qt::AlignBottom) ? height() - block
                                                    : (height() - block) / 2;
        if (fit.lines.size() < 2) {
            painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, fit.lines.value(0));
            return;
        }
        const Qt::Alignment across = m_alignment & Qt::AlignHorizontal_Mask;
        for (const QString& text : fit.lines) {
            painter.drawText(QRectF(0, y, width(), line), int(across | Qt::AlignVCenter) | Qt::TextSingleLine,
                             text);
            y += line;
        }
        return;
    }
    painter.setFont(font());
    if (!m_wrap) {
        painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, shownText());
        return;
    }
    const int spacing = lineSpacing();
    const QFontMetricsF metrics(font());
    QTextLayout layout(FigureLayout::keepAmountsWhole(m_text), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - line.naturalTextWidth()) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - line.naturalTextWidth();
        // Each line sits in the middle of its own line height.
        line.setPosition(QPointF(x, y + (spacing - metrics.height()) / 2));
        y += spacing;
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}
