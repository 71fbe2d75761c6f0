/*
 * Shows goals as clickable cards and hands the chosen goal's id back through the page navigator.
 * The sheet looks up the language and the hide-amounts setting while it is being built, and the
 * cards turn them into fixed texts, so an open sheet does not follow later changes. Each card
 * keeps only the id of its goal; releasing the mouse on it pops the page with that id as the
 * result.
 */
#include "features/home/widgets/goal_picker_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/goals/utils/goal_format.h"
#include "features/home/widgets/home_card.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0A66C2);

// The flag and its faint disc share one color: gold for an achieved goal, the accent otherwise.
class Badge : public QWidget {
  public:
    explicit Badge(bool achieved, QWidget* parent) : QWidget(parent), m_achieved(achieved)
    {
        setFixedSize(42, 42);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor color = m_achieved ? QColor(0xFFD4A017) : kAccent;
        QColor faint = color;
        faint.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(faint);
        p.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(p, QRectF(rect()), QStringLiteral("outlined_flag"), color, 20);
    }

  private:
    bool m_achieved;
};

class GoalCard : public QWidget {
  public:
    GoalCard(const Goal& goal, bool hidden, QWidget* parent) : QWidget(parent), m_id(goal.id)
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(64);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        // A progress of exactly 1 already counts as achieved; 0.99 does not.
        row->addWidget(new Badge(goal.progress >= 1, this));
        // This layout has no parent yet, so neither do the labels added to it; adding it to `row`
        // below gives them the card as parent.
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskLabel(goal.name, DeskTextStyle(14, 600)));
        texts->addWidget(new DeskLabel(GoalPickerSheet::detailLine(goal, hidden),
                                       DeskTextStyle(12, 400, DeskTextTone::muted)));
        row->addLayout(texts, 1);
        // An empty widget that only reserves space in the row. The card paints the arrow itself at
        // this widget's geometry, which is in the same coordinates as the card's painter.
        auto* chevron = new QWidget(this);
        chevron->setFixedSize(18, 18);
        row->addWidget(chevron);
        m_chevron = chevron;
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        // The background has to come before the chevron, or it would cover it.
        paintHomeCard(p, QRectF(rect()), dark);
        MaterialIcons::paint(p, QRectF(m_chevron->geometry()), QStringLiteral("chevron_right"),
                             dark ? QColor(0xFF9E9E9E) : QColor(0xFF474747), 18);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt delivers the release to the widget that was pressed even if the pointer has left it,
        // so dragging off the card before letting go cancels the choice.
        if (!rect().contains(event->position().toPoint()))
            return;
        // The id travels as a qint64 in the variant, and the code that opened the sheet must read
        // it as such. Without a navigator the click has no effect.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(m_id));
    }

  private:
    qint64 m_id;
    QWidget* m_chevron = nullptr;
};
} // namespace

QString GoalPickerSheet::detailLine(const Goal& goal, bool amountsHidden)
{
    const QString& mask = kAmountMask;
    // Hiding replaces the number and its currency together; the percentage at the end of the line
    // stays visible either way.
    const QString reserved =
        amountsHidden ? mask : formatGoalNumber(goal.allocated, goal.devise) + u' ' + goal.devise;
    const QString target =
        amountsHidden ? mask : formatGoalNumber(goal.targetAmount, goal.devise) + u' ' + goal.devise;
    return reserved + QStringLiteral(" / ") + target + QStringLiteral(" · ") + formatPercent(goal.progress);
}

GoalPickerSheet::GoalPickerSheet(QList<Goal> goals, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalPickerSheet"));
    // Both settings are needed before any label is created, since the texts are not updated later.
    ProviderContainer& c = ProviderContainer::current();
    const bool french = c.read(localizationProvider) == AppLanguage::french;
    const bool hidden = c.read(hideAmountsProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(
        new DeskLabel(french ? QStringLiteral("Pour quel objectif ?") : QStringLiteral("Which goal?"),
                      DeskTextStyle(18, 700)));
    auto* subtitle = new DeskLabel(
        french ? QStringLiteral("L'argent reste dans son portefeuille : Zelk le marque « réservé ».")
               : QStringLiteral("The money stays in its wallet: Zelk marks it “reserved”."),
        DeskTextStyle(13, 400, DeskTextTone::muted));
    subtitle->setWrap(true);
    column->addWidget(subtitle);
    column->addSpacing(8);
    // Cards follow the order of the given list; with no goals, just the title and subtitle remain.
    for (const Goal& goal : goals) {
        auto* card = new GoalCard(goal, hidden, this);
        column->addWidget(card);
        // The list only refers to the cards; they are owned by the sheet as its children.
        m_cards.append(card);
    }
    // Absorbs spare height at the bottom, so a few cards stay together at the top instead of
    // spreading out.
    column->addStretch(1);
}
