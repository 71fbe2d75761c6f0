/*
 * Draws a clickable field: an optional leading widget, a text and an arrow in one row, over a box
 * painted here that shifts with the hover level. The tap callback is held twice, handed to
 * DeskHoverable for its taps and kept in m_onTap for click(), so both run the same code.
 */
#include "features/transactions/screens/entry_selector.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>

// onTap is copied into m_onTap before the body moves it into setOnTap(); moving it in the
// initializer would leave setOnTap() with an empty callback.
EntrySelector::EntrySelector(std::function<void()> onTap, bool compact, QWidget* parent)
    : DeskHoverable(150, parent), m_row(new QHBoxLayout(this)),
      m_label(new DeskLabel(QString(), DeskTextStyle(compact ? 13 : 14, 500))), m_onTap(onTap)
{
    m_row->setContentsMargins(12, 0, 10, 0);
    m_row->setSpacing(8);
    m_label->setObjectName(QStringLiteral("entrySelectorText"));
    // The chosen wallet or date, cut in a narrow form column; the whole shows as a tooltip.
    DeskElision::declare(m_label);
    m_row->addWidget(m_label, 1);
    m_row->addWidget(new DeskGlyph(QStringLiteral("keyboard_arrow_down"), 18, DeskTextTone::muted));
    setFixedHeight(compact ? 40 : 46);
    setOnTap(std::move(onTap));
}

// Null just removes the icon. The old one is scheduled for deletion, so pass a new widget, not the
// current one.
void EntrySelector::setLeading(QWidget* leading)
{
    if (m_leading) {
        m_row->removeWidget(m_leading);
        m_leading->deleteLater();
    }
    m_leading = leading;
    if (leading)
        m_row->insertWidget(0, leading, 0, Qt::AlignVCenter);
}

void EntrySelector::setText(const QString& text, bool placeholder)
{
    m_label->setText(text);
    // Only the tone changes: the style is read back first to keep the size and weight chosen for a
    // compact or normal control.
    DeskTextStyle style = m_label->textStyle();
    style.tone = placeholder ? DeskTextTone::muted : DeskTextTone::text;
    m_label->setTextStyle(style);
}

QString EntrySelector::text() const
{
    return m_label->text();
}

void EntrySelector::click()
{
    if (m_onTap)
        m_onTap();
}

void EntrySelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    DeskDecoration box = glassControlDecoration(dark, 12);
    // The hover level scales the tint: at 1 a dark fill gets lighter(112) and a light one
    // darker(104), at 0.5 lighter(106) and darker(102).
    if (hoverLevel() > 0) {
        QColor tint = box.fill;
        tint = dark ? tint.lighter(100 + int(12 * hoverLevel())) : tint.darker(100 + int(4 * hoverLevel()));
        box.fill = tint;
    }
    box.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
