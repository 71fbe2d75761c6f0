/*
 * Arranges widgets supplied by the caller into panels inside a scroll area and can slide that area
 * down to reveal one of them. The constructor builds the whole tree once; afterwards only the two
 * headings and the scroll position change. Headings start empty and get their text from
 * retranslate(), at the end of construction and again on a language change. The supplied widgets
 * are reparented into the layout, so Qt's parent ownership deletes them with this widget.
 */
#include "features/transactions/screens/desktop_form_columns.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/glass_panel.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const DeskTextStyle kHeadingStyle(12, 600, DeskTextTone::muted);

// A layout cannot be put in the panel directly, so a plain widget carries it and becomes the
// panel's child.
GlassPanel* panelOf(QLayout* content)
{
    auto* panel = new GlassPanel(16, QMargins(20, 18, 20, 20));
    auto* inner = new QWidget;
    inner->setLayout(content);
    panel->setChild(inner);
    return panel;
}
} // namespace

// amountAction may be null, which leaves the heading alone in its row. amountField and the entries
// of both lists must be real widgets, as they are added without a test.
DesktopFormColumns::DesktopFormColumns(QWidget* amountField, QWidget* amountAction,
                                       const QList<QWidget*>& left, const QList<QWidget*>& right,
                                       QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea), m_amountLabel(new DeskLabel(QString(), kHeadingStyle)),
      m_detailsLabel(new DeskLabel(QString(), kHeadingStyle))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("formColumnsBody"));
    body->setAutoFillBackground(false);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 4, 0, 4);
    columns->setSpacing(16);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->setSpacing(16);
    auto* amount = new QVBoxLayout;
    amount->setSpacing(12);
    auto* header = new QHBoxLayout;
    m_amountLabel->setObjectName(QStringLiteral("formAmountLabel"));
    header->addWidget(m_amountLabel, 1);
    if (amountAction)
        header->addWidget(amountAction);
    amount->addLayout(header);
    amount->addWidget(amountField, 0, Qt::AlignHCenter);
    auto* amountPanel = panelOf(amount);
    amountPanel->setObjectName(QStringLiteral("formAmountPanel"));
    leftColumn->addWidget(amountPanel);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(14);
    for (QWidget* widget : left)
        fields->addWidget(widget);
    auto* fieldsPanel = panelOf(fields);
    fieldsPanel->setObjectName(QStringLiteral("formLeftPanel"));
    leftColumn->addWidget(fieldsPanel);
    // The stretch takes up spare height, so the panels keep to the top when the other column is
    // taller.
    leftColumn->addStretch(1);

    auto* rightColumn = new QVBoxLayout;
    auto* details = new QVBoxLayout;
    details->setSpacing(12);
    m_detailsLabel->setObjectName(QStringLiteral("formDetailsLabel"));
    details->addWidget(m_detailsLabel);
    for (QWidget* widget : right)
        details->addWidget(widget);
    auto* detailsPanel = panelOf(details);
    detailsPanel->setObjectName(QStringLiteral("formRightPanel"));
    rightColumn->addWidget(detailsPanel);
    rightColumn->addStretch(1);

    // Stretch factors divide what is left after the gap: 1016 pixels inside the margins, less 16,
    // give 550 and 450, provided the minimum widths allow it.
    columns->addLayout(leftColumn, 11);
    columns->addLayout(rightColumn, 9);
    m_scroll->setWidget(body);
    retranslate();
}

// The widget must lie inside the scrolled body, since mapTo() requires an ancestor. Positions are
// taken in body coordinates and so do not depend on the current scroll value.
void DesktopFormColumns::ensureVisible(QWidget* widget)
{
    if (!widget || !m_scroll->widget())
        return;
    const QPoint top = widget->mapTo(m_scroll->widget(), QPoint(0, 0));
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The scroll value that puts the widget's lower edge at the bottom of the view. A widget at
    // 700, 60 high, in a view of 500 needs 260: from 100 the bar slides to 260, while from 300
    // nothing moves, because this only scrolls down.
    const int needed = top.y() + widget->height() - m_scroll->viewport()->height();
    if (needed <= bar->value())
        return;
    auto* slide = new QPropertyAnimation(bar, "value", this);
    slide->setDuration(250);
    slide->setStartValue(bar->value());
    // Capped at the bar's maximum so the animation does not aim past the end of the range.
    slide->setEndValue(qMin(needed, bar->maximum()));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void DesktopFormColumns::retranslate()
{
    m_amountLabel->setText(UiLanguage::text(QStringLiteral("amount_2")));
    m_detailsLabel->setText(UiLanguage::text(QStringLiteral("details_optional")));
}

void DesktopFormColumns::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
