/*
 * Measures and paints a table cell's text: a main line and, if given, a smaller muted one below
 * it. measure() and paint() work from a spec alone and take their fonts from the same two helpers,
 * so the measured size matches what is drawn. The widget adds only a stored spec, an accessible
 * name and repainting.
 */
#include "ui/kit/desk_cell_text.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

namespace {
QFont mainFont(const DeskCellTextSpec& spec)
{
    return AppFonts::text(14, spec.strong ? 600 : 500);
}

QFont secondaryFont()
{
    return AppFonts::text(12, 400);
}
} // namespace

DeskCellText::DeskCellText(DeskCellTextSpec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    // Clicks and hovering pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_spec.text);
}

void DeskCellText::setSpec(DeskCellTextSpec spec)
{
    m_spec = std::move(spec);
    // The text is painted by hand, so assistive tools learn it only from this name, which has to
    // follow each new spec.
    setAccessibleName(m_spec.text);
    updateGeometry();
    update();
}

QColor DeskCellText::textColor(const DeskCellTextSpec& spec, bool dark)
{
    // A colour of its own outranks `muted`, and is first adapted to the theme by textTone().
    if (spec.color.isValid())
        return AppTheme::textTone(spec.color, dark);
    return spec.muted ? DeskPalette::muted(dark) : DeskPalette::text(dark);
}

QSize DeskCellText::measure(const DeskCellTextSpec& spec)
{
    const QFontMetrics main(mainFont(spec));
    int width = main.horizontalAdvance(spec.text);
    int height = main.height();
    if (!spec.secondary.isEmpty()) {
        const QFontMetrics second(secondaryFont());
        width = qMax(width, second.horizontalAdvance(spec.secondary));
        height += second.height();
    }
    // The spare pixel keeps rounding from eliding text in a box of just this width.
    return {width + 1, height};
}

QSize DeskCellText::minimumSizeHint() const
{
    // No minimum width, so a narrow column can squeeze the cell and paint() elides the text; the
    // height is not given up.
    return {0, measure(m_spec).height()};
}

void DeskCellText::paint(QPainter& painter, const QRect& box, const DeskCellTextSpec& spec, bool dark)
{
    const QFont main = mainFont(spec);
    const QFontMetrics mainMetrics(main);
    const bool twoLines = !spec.secondary.isEmpty();
    const QFontMetrics secondMetrics(secondaryFont());
    const int height = mainMetrics.height() + (twoLines ? secondMetrics.height() : 0);
    // Centres the lines as one block: lines of 17 and 15 px in a 40 px box start 4 px down. A
    // block taller than the box sticks out equally above and below.
    const int top = box.top() + (box.height() - height) / 2;
    const Qt::Alignment align = (spec.alignEnd ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // Font and pen are put back at the end, so a caller can paint several cells with one painter.
    painter.save();
    painter.setFont(main);
    painter.setPen(textColor(spec, dark));
    painter.drawText(QRect(box.left(), top, box.width(), mainMetrics.height()), align,
                     mainMetrics.elidedText(spec.text, Qt::ElideRight, box.width()));
    if (twoLines) {
        painter.setFont(secondaryFont());
        painter.setPen(DeskPalette::muted(dark));
        painter.drawText(QRect(box.left(), top + mainMetrics.height(), box.width(), secondMetrics.height()),
                         align, secondMetrics.elidedText(spec.secondary, Qt::ElideRight, box.width()));
    }
    painter.restore();
}

void DeskCellText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, rect(), m_spec, AppTheme::isDark(this));
}
