/*
 * Places cards in lines of equal columns without a QLayout. arrange does all the work:
 * heightForWidth runs it as a dry run to measure, while resizes and layout requests run it to move
 * the cards. Both go through columnsFor, so the height reported to the parent matches the lines
 * drawn.
 */
#include "features/planning/widgets/planning_card_grid.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace {
int cardHeight(const QWidget* card, int width)
{
    // A card whose text wraps has a height that depends on its width, so its plain size hint would
    // not do.
    if (card->hasHeightForWidth())
        return card->heightForWidth(width);
    return std::max(card->sizeHint().height(), card->minimumSizeHint().height());
}
} // namespace

PlanningCardGrid::PlanningCardGrid(QList<QWidget*> cards, QWidget* parent) : QWidget(parent), m_cards(cards)
{
    setObjectName(QStringLiteral("planningCardGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget* card : m_cards) {
        card->setParent(this);
        // setParent hides a widget, so each card must be shown again.
        card->show();
    }
}

PlanningCardGrid::Columns PlanningCardGrid::columnsFor(qreal width)
{
    // At 800 px, 814 / 314 = 2.59 gives 2 columns of (800 - 14) / 2 = 393 px. At 100 px the clamp
    // keeps one column.
    const int count = std::clamp(int(std::floor((width + kGap) / (300 + kGap))), 1, kMaxColumns);
    return {count, (width - (count - 1) * kGap) / count};
}

int PlanningCardGrid::arrange(int width, bool apply) const
{
    const Columns columns = columnsFor(width);
    const int cardWidth = std::max(0, int(std::floor(columns.cardWidth)));
    int y = 0;
    for (int start = 0; start < m_cards.size(); start += columns.count) {
        const int end = std::min(int(m_cards.size()), start + columns.count);
        int lineHeight = 0;
        for (int i = start; i < end; ++i)
            lineHeight = std::max(lineHeight, cardHeight(m_cards[i], cardWidth));
        if (apply) {
            for (int i = start; i < end; ++i) {
                // x comes from the unrounded card width, so rounding errors do not add up along a
                // line.
                const qreal x = (i - start) * (columns.cardWidth + kGap);
                m_cards[i]->setGeometry(int(std::round(x)), y, cardWidth, lineHeight);
            }
        }
        y += lineHeight + kGap;
    }
    // Takes off the gap added after the last line.
    return m_cards.isEmpty() ? 0 : y - kGap;
}

int PlanningCardGrid::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize PlanningCardGrid::sizeHint() const
{
    // 928 px is the narrowest width that gives three columns: 942 / 314 = 3.
    const int width = kMaxColumns * 300 + (kMaxColumns - 1) * kGap;
    return {width, heightForWidth(width)};
}

bool PlanningCardGrid::event(QEvent* event)
{
    // Arrives when a card's size hint changes. The grid's own width may stay the same, so no
    // resize would follow to place the cards again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

void PlanningCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}
