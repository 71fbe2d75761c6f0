/*
 * Arranges two column widgets in one box layout whose direction and spacing depend on the body's
 * width. setColumns builds that layout, the event filter on the body places it again when the
 * width changes, and clearBody forgets it so that the next fill starts anew.
 */
#include "ui/kit/desk_detail_page.h"

#include "ui/kit/desk_page.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace {
constexpr int kSideBySideGap = 16;
} // namespace

DeskDetailPage::DeskDetailPage(const QString& name, QWidget* parent)
    : DeskRenderedPage({.name = name, .maxWidth = 1100, .rebuiltActions = true}, parent)
{
    body()->installEventFilter(this);
}

void DeskDetailPage::setColumns(Columns columns)
{
    auto* holder = new QWidget;
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, holder);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->addWidget(columns.first, columns.firstStretch, Qt::AlignTop);
    m_columns->addWidget(columns.second, columns.secondStretch, Qt::AlignTop);
    m_stackedGap = columns.stackedGap;
    bodyLayout()->addWidget(holder);
    // Placed at once, since a body that keeps its width sends no resize to do it.
    placeColumns();
}

void DeskDetailPage::showMissing(const QString& title, QWidget* placeholder)
{
    page()->setTitle(title);
    page()->setSubtitle(QString());
    bodyLayout()->addWidget(placeholder);
}

void DeskDetailPage::clearBody()
{
    DeskRenderedPage::clearBody();
    // Without a layout, placeColumns returns early on resizes until setColumns runs again.
    m_columns = nullptr;
}

bool DeskDetailPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == body() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            placeColumns();
    }
    return DeskRenderedPage::eventFilter(watched, event);
}

void DeskDetailPage::placeColumns()
{
    if (!m_columns)
        return;
    // The limit itself counts as wide: 860 px sets the columns side by side, 859 px stacks them.
    m_sideBySide = body()->width() >= kTwoColumnsFrom;
    const QBoxLayout::Direction direction = m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    const int spacing = m_sideBySide ? kSideBySideGap : m_stackedGap;
    // Only a change: each setting lays the page out again.
    if (m_columns->direction() != direction || m_columns->spacing() != spacing) {
        m_columns->setDirection(direction);
        m_columns->setSpacing(spacing);
    }
}
