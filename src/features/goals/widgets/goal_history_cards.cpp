/*
 * Builds two cards of a goal's page from plain values: the wallets holding its money and the list
 * of its movements. Each builder runs once and returns a card without a parent, which the caller
 * places in its own layout. Nothing here listens for changes: language, masking and the expanded
 * state are read while building, so a change of any of them needs a new card. User actions leave
 * through the callbacks passed in.
 */
#include "features/goals/widgets/goal_history_cards.h"

#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_detail_card.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace GoalUi;

namespace {
// This is the typographic minus U+2212 rather than the ASCII hyphen, so text comparisons against a
// movement's amount must use the same character.
const QString kMinusSign = QString(QChar(0x2212));

// The arrow of a movement in a tinted circle.
class MovementIcon : public QWidget {
  public:
    explicit MovementIcon(bool reservation) : m_reservation(reservation) { setFixedSize(34, 34); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A release uses the theme's text colour at 55 % opacity, looked up at each paint so that
        // it follows a switch between light and dark. The circle behind takes the same colour at
        // 12 %.
        const QColor color =
            m_reservation ? kGreen : withAlpha(DeskPalette::text(AppTheme::isDark(this)), 0.55);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(color, 0.12));
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(
            painter, QRectF(rect()),
            m_reservation ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"), color, 17);
    }

  private:
    bool m_reservation;
};

// The blue text link of a card's title row.
class LinkLabel : public DeskLabel {
  public:
    LinkLabel(const QString& text, std::function<void()> onTap)
        : DeskLabel(text, DeskTextStyle(13, 600, DeskTextTone::accent, kBlue)), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

  private:
    std::function<void()> m_onTap;
};

// Builds one line of the history: icon, two stacked texts, then the amount. The text column has
// the only stretch, so the amounts line up at the right edge whatever the length of the wallet
// name.
QWidget* movementRow(const GoalMovement& movement, const QString& devise, const QString& languageCode,
                     bool hidden)
{
    const bool french = isFrench(languageCode);
    const bool reservation = movement.isReservation();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("movementRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->setSpacing(12);
    layout->addWidget(new MovementIcon(reservation));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new DeskLabel(
        (reservation ? pick(french, "Réservé · ", "Reserved · ") : pick(french, "Libéré · ", "Released · ")) +
            movement.walletName,
        DeskTextStyle(14, 600));
    title->setObjectName(QStringLiteral("movementTitle"));
    texts->addWidget(title);
    // Date and note are both optional. Joining a list puts the separator only between parts that
    // exist, and with neither of them the second line is left out instead of taking up empty
    // space.
    QStringList second;
    if (movement.createdAt)
        second.append(goalShortDate(movement.createdAt->date(), languageCode));
    if (movement.note)
        second.append(*movement.note);
    if (!second.isEmpty()) {
        auto* line =
            new DeskLabel(second.join(QStringLiteral(" · ")), DeskTextStyle(12, 400, DeskTextTone::muted));
        line->setObjectName(QStringLiteral("movementDetail"));
        texts->addWidget(line);
    }
    layout->addLayout(texts, 1);
    const bool dark = AppTheme::isDark(row);
    auto* amount = new DeskLabel(
        movementAmountText(movement, devise, hidden),
        DeskTextStyle(14, 700, DeskTextTone::text,
                      reservation ? (dark ? QColor(0xFF4ADE80) : QColor(0xFF15803D)) : QColor()));
    amount->setObjectName(QStringLiteral("movementAmount"));
    layout->addWidget(amount);
    return row;
}
} // namespace

// The sign comes from the kind of movement and the number from its absolute value, so a release
// stored as 25000 or as -25000 reads "−25 000 MGA" either way and never gets two signs. When
// hidden, the sign stays in front of the mask, so the direction remains readable.
QString movementAmountText(const GoalMovement& movement, const QString& devise, bool hidden)
{
    const QString sign = movement.isReservation() ? QStringLiteral("+") : kMinusSign;
    return sign + (hidden ? kAmountMask : formatGoalAmount(std::abs(movement.amount), devise));
}

QWidget* buildGoalAllocationsCard(const Goal& goal, const QString& languageCode, bool hidden,
                                  std::function<void()> onReserve)
{
    const bool french = isFrench(languageCode);
    // A local list, because it is sorted below while the goal is const.
    QList<GoalAllocation> held = goal.heldAllocations();
    if (held.isEmpty()) {
        auto* card = new GoalDetailCard(pick(french, "Portefeuilles", "Wallets"));
        card->setObjectName(QStringLiteral("goalAllocationsCard"));
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        const QString text =
            goal.status == GoalStatus::Archived
                ? pick(french, "Plus rien n'est réservé.", "Nothing is reserved anymore.")
                : pick(french,
                       "Rien n'est encore réservé. Choisissez un portefeuille et mettez une première "
                       "somme de côté.",
                       "Nothing reserved yet. Pick a wallet and set a first amount aside.");
        auto* label = new DeskLabel(text, DeskTextStyle(13, 400, DeskTextTone::muted, {}, 0, 1.35));
        label->setObjectName(QStringLiteral("allocationsEmpty"));
        label->setWrap(true);
        layout->addWidget(label, 1);
        // The button depends on the callback alone, not on the goal's status, so the caller has to
        // pass an empty onReserve wherever reserving must not be offered.
        if (onReserve) {
            auto* reserve =
                new DeskButton({.label = pick(french, "Réserver", "Reserve"), .onPressed = onReserve});
            reserve->setObjectName(QStringLiteral("allocationsReserve"));
            layout->addWidget(reserve);
        }
        card->addContent(row);
        return card;
    }

    auto* card =
        new GoalDetailCard(pick(french, "Réparti sur vos portefeuilles", "Spread across your wallets"));
    card->setObjectName(QStringLiteral("goalAllocationsCard"));
    // Largest amount first; the stable sort keeps wallets with equal amounts in the order the goal
    // lists them, so rows do not swap places between two builds.
    std::stable_sort(held.begin(), held.end(),
                     [](const GoalAllocation& a, const GoalAllocation& b) { return a.amount > b.amount; });
    // The bars show shares of what is held, not of the goal's target. With 30 000 in one wallet
    // and 10 000 in another, the total is 40 000 and the bars stand at 0.75 and 0.25.
    double total = 0;
    for (const GoalAllocation& allocation : held)
        total += allocation.amount;
    const QColor accent = goalAccent(goal);
    bool first = true;
    for (const GoalAllocation& allocation : held) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("allocationRow"));
        auto* layout = new QHBoxLayout(row);
        // The gap belongs to the top of each row after the first, since the card's content column
        // has no spacing of its own.
        layout->setContentsMargins(0, first ? 0 : 12, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(new GoalWalletLogo(allocation.walletIcon, 36));
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        auto* line = new QHBoxLayout;
        auto* name = new DeskLabel(allocation.walletName, DeskTextStyle(14, 600));
        name->setObjectName(QStringLiteral("allocationWallet"));
        line->addWidget(name, 1);
        auto* amount = new DeskLabel(hidden ? kAmountMask : formatGoalAmount(allocation.amount, goal.devise),
                                     DeskTextStyle(14, 700));
        amount->setObjectName(QStringLiteral("allocationAmount"));
        line->addWidget(amount);
        column->addLayout(line);
        // The test on the total avoids a division by zero.
        auto* bar = new GoalProgressBar(total > 0 ? allocation.amount / total : 0, accent, 5);
        bar->setObjectName(QStringLiteral("allocationShare"));
        column->addWidget(bar);
        layout->addLayout(column, 1);
        card->addContent(row);
        first = false;
    }
    return card;
}

QWidget* buildGoalMovementsCard(const GoalMovementsCardSpec& spec)
{
    const bool french = isFrench(spec.languageCode);
    QWidget* link = nullptr;
    // A list not received yet counts as 0, so the link cannot appear while the card is loading or
    // shows an error.
    const qsizetype count = spec.movements ? spec.movements->size() : 0;
    // The link exists only when collapsing hides something: 6 movements give no link, 7 give "See
    // all (7)" above six rows. It has to be made before the card, whose constructor takes it as
    // the trailing widget.
    if (count > kCollapsedMovements) {
        auto* toggle = new LinkLabel(spec.expanded ? pick(french, "Réduire", "Show less")
                                                   : pick(french, "Tout voir (", "See all (") +
                                                         QString::number(count) + u')',
                                     spec.onToggle);
        toggle->setObjectName(QStringLiteral("movementsToggle"));
        link = toggle;
    }
    auto* card = new GoalDetailCard(pick(french, "Historique", "History"), link);
    card->setObjectName(QStringLiteral("goalMovementsCard"));

    // The error is looked at only when there is no list. If a later fetch fails while an earlier
    // list is kept, the rows stay and the error is not shown here.
    if (!spec.movements) {
        if (spec.error) {
            card->addLoadError(QStringLiteral("movements"), goalErrorMessage(spec.error, spec.languageCode),
                               pick(french, "Réessayer", "Retry"), spec.onRetry);
        } else {
            auto* shapes = new QVBoxLayout;
            shapes->setSpacing(12);
            for (int i = 0; i < 2; ++i) {
                auto* row = new QHBoxLayout;
                row->setSpacing(12);
                row->addWidget(new SkeletonCircle(34));
                auto* lines = new QVBoxLayout;
                lines->setSpacing(6);
                lines->addWidget(new SkeletonLine(150, 12));
                lines->addWidget(new SkeletonLine(90, 10));
                row->addLayout(lines, 1);
                row->addWidget(new SkeletonLine(70, 12));
                shapes->addLayout(row);
            }
            // addLoading takes over the layout with its shapes, so nothing of them is left to free
            // here.
            card->addLoading(shapes, QStringLiteral("movementsLoading"));
        }
        return card;
    }
    if (spec.movements->isEmpty()) {
        auto* empty = new DeskLabel(pick(french, "Aucun mouvement pour l'instant.", "No movement yet."),
                                    DeskTextStyle(13, 400, DeskTextTone::muted));
        empty->setObjectName(QStringLiteral("movementsEmpty"));
        card->addContent(empty);
        return card;
    }
    // The template argument is needed because the count is a qsizetype and the limit an int, from
    // which std::min could not deduce one type. The rows are taken from the front, in the order of
    // the list received.
    const qsizetype shown = spec.expanded ? count : std::min<qsizetype>(count, kCollapsedMovements);
    for (qsizetype i = 0; i < shown; ++i)
        card->addContent(
            movementRow(spec.movements->at(i), spec.goal.devise, spec.languageCode, spec.hideAmounts));
    return card;
}
