#include "features/tutorial/widgets/help_guide_row.h"

#include "features/tutorial/utils/tutorial_desktop_wording.h"
#include "features/tutorial/widgets/help_guide_icon.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

HelpGuideRow::HelpGuideRow(const HelpGuide& guide, bool french, bool selected, QWidget* parent)
    : QAbstractButton(parent), m_guideId(guide.id), m_selected(selected)
{
    setObjectName(QStringLiteral("helpGuideRow_") + guide.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
    const QString title = tutorialDesktopWording(guide.title.of(french));
    setText(title);
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    auto* icon = new HelpGuideIcon(guide.icon, guide.color, 32);
    icon->setSelected(selected);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QColor white(Qt::white);
    auto* name =
        new DeskLabel(title, DeskTextStyle(13, 600, DeskTextTone::text, selected ? white : QColor()));
    auto* summary = new DeskLabel(tutorialDesktopWording(guide.summary.of(french)),
                                  DeskTextStyle(11, 400, DeskTextTone::muted, selected ? white : QColor()));
    // One line each in a narrow list: the whole text shows as a tooltip and in the guide itself.
    for (DeskLabel* label : {name, summary})
        DeskElision::declare(label);
    texts->addWidget(name);
    texts->addWidget(summary);
    row->addLayout(texts, 1);
}

QSize HelpGuideRow::sizeHint() const
{
    return {280, kHeight};
}

void HelpGuideRow::paintEvent(QPaintEvent*)
{
    if (!m_selected && !m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 10, 10);
    QColor fill = DeskPalette::accent();
    if (!m_selected)
        fill = AppTheme::isDark(this) ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 10);
    painter.fillPath(path, fill);
}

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
