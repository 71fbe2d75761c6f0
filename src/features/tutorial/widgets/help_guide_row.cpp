/*
 * Shows one help guide as a clickable row with an icon, a title and a one-line summary. The
 * selected state recolours the child widgets once per change, while the background is painted here
 * from the selected and hovered flags.
 */
#include "features/tutorial/widgets/help_guide_row.h"

#include "features/tutorial/utils/tutorial_desktop_wording.h"
#include "features/tutorial/widgets/help_guide_icon.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The texts are fixed at construction in one language, so a language change needs a new row.
HelpGuideRow::HelpGuideRow(const HelpGuide& guide, bool french, bool selected, QWidget* parent)
    : QAbstractButton(parent), m_guideId(guide.id)
{
    setObjectName(QStringLiteral("helpGuideRow_") + guide.id);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    const QString title = tutorialDesktopWording(guide.title.of(french));
    // paintEvent does not draw this text; the label below shows the title.
    setText(title);
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    m_icon = new HelpGuideIcon(guide.icon, guide.color, 32);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new DeskLabel(title, DeskTextStyle(13, 600));
    m_summary = new DeskLabel(tutorialDesktopWording(guide.summary.of(french)),
                              DeskTextStyle(11, 400, DeskTextTone::muted));
    // One line each in a narrow list: the whole text shows as a tooltip and in the guide itself.
    for (DeskLabel* label : {m_name, m_summary})
        DeskElision::declare(label);
    texts->addWidget(m_name);
    texts->addWidget(m_summary);
    row->addLayout(texts, 1);
    // Starts from the opposite state so that setSelected does not return early and applies the
    // first colours. It must come after the icon and labels exist, as setSelected uses them.
    m_selected = !selected;
    setSelected(selected);
}

void HelpGuideRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_icon->setSelected(selected);
    // White for a selected row; otherwise an invalid colour, which leaves the choice to the text
    // tone.
    const QColor ink = selected ? QColor(Qt::white) : QColor();
    m_name->setTextStyle(DeskTextStyle(13, 600, DeskTextTone::text, ink));
    m_summary->setTextStyle(DeskTextStyle(11, 400, DeskTextTone::muted, ink));
    // The accent ring would melt into the accent ground.
    DeskFocusRing::setColorWithin(this, ink);
    update();
}

QSize HelpGuideRow::sizeHint() const
{
    return {280, kHeight};
}

void HelpGuideRow::paintEvent(QPaintEvent*)
{
    // A row at rest paints no background, so the list shows through; the child widgets still draw
    // themselves.
    if (!m_selected && !m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by 2 pixels at the sides and 1 above and below, so the fills of touching rows stay 2
    // pixels apart.
    path.addRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 10, 10);
    QColor fill = DeskPalette::accent();
    // Selection wins over hover. The hover tint is faint, about 5% white on dark and 4% black on
    // light.
    if (!m_selected)
        fill = AppTheme::isDark(this) ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 10);
    painter.fillPath(path, fill);
}

// Hover is tracked in a flag of the row's own, so it needs its own repaint request here and on
// leaving.
void HelpGuideRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void HelpGuideRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}
