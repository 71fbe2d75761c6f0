#include "ui/kit/desk_label.h"

#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_palette.h"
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
        return AppTheme::textTone(color, dark);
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
    // A wrapped text takes the width it is given and grows downwards.
    QSizePolicy policy = wrap ? QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum)
                              : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(wrap);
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
    update();
}

QFont DeskLabel::shownFont() const
{
    QFont shown = font();
    if (m_wrap || m_shrinkTo <= 0 || width() <= 0)
        return shown;
    const qreal advance = QFontMetricsF(shown).horizontalAdvance(m_text);
    if (advance <= width())
        return shown;
    shown.setPixelSize(qMax(1, int(std::floor(qMax(m_shrinkTo, m_style.size * width() / advance)))));
    return shown;
}

QString DeskLabel::shownText() const
{
    if (m_wrap)
        return m_text;
    return QFontMetrics(shownFont()).elidedText(m_text, Qt::ElideRight, width());
}

QSize DeskLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 1, lineSpacing()};
}

QSize DeskLabel::minimumSizeHint() const
{
    return {0, m_wrap ? heightForWidth(width() > 0 ? width() : sizeHint().width()) : lineSpacing()};
}

int DeskLabel::heightForWidth(int width) const
{
    if (!m_wrap)
        return lineSpacing();
    // A layout asks at its own width even when the label is capped narrower (an aligned label
    // with a maximum width): the lines are those of the width it will get.
    width = qMin(width, maximumWidth());
    QTextLayout layout(m_text, font());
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
    painter.setFont(shownFont());
    // A colour chosen for a surface fixed by design (a gold card) reads as given in both themes.
    painter.setPen(m_style.color.isValid() && DeskFixedSurface::declared(this)
                       ? m_style.color
                       : m_style.colorFor(AppTheme::isDark(this)));
    if (!m_wrap) {
        painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, shownText());
        return;
    }
    const int spacing = lineSpacing();
    const QFontMetricsF metrics(font());
    QTextLayout layout(m_text, font());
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
