/*
 * Draws the pieces that goal views are built from: badge, progress bar and ring, feasibility chip,
 * card, loading placeholder, section header and wallet logo. Most of them paint themselves from
 * values fixed in the constructor, with sizes rounded up to whole pixels. The bar and the ring
 * separate the wanted progress from the shown one, and an animation moves the second toward the
 * first while paintEvent reads only the shown value. The card assembles the badge, bar and
 * feasibility badge, then listens to hideAmountsProvider to rewrite its amounts. The feasibility
 * badge settles its verdict locally when it can and otherwise follows the goal's plan provider,
 * with a skeleton until a value exists.
 */
#include "features/goals/widgets/goal_widgets.h"

#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/asset_name.h"
#include "core/utils/fitted_rect.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_ui.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/motion.h"
#include "ui/widgets/remote_wallet_logo.h"

#include <QConicalGradient>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

using namespace GoalUi;

namespace {
// The finite test comes first because std::clamp passes NaN through, which would then reach the
// painting code. 1.3 becomes 1, -0.2 becomes 0, and NaN or either infinity becomes 0, so an
// infinite ratio shows as empty and not as full.
double clamp01(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// Returns an idle animation; animateTo() gives it its range and starts it. The owner is both its
// parent and the context of the connection, so an apply that captures the owner is not called once
// the owner is gone.
QVariantAnimation* progressAnimation(QWidget* owner, int durationMs, std::function<void(double)> apply)
{
    auto* animation = new QVariantAnimation(owner);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [apply = std::move(apply)](const QVariant& value) { apply(value.toDouble()); });
    return animation;
}

// Moves the shown value to its new target. The apply given here runs only on the direct path; an
// animated change goes through the one connected in progressAnimation(), so both must do the same
// thing.
void animateTo(QVariantAnimation* animation, double from, double to, const std::function<void(double)>& apply)
{
    // A run still in progress must end first, or its next tick would overwrite the value applied
    // directly below.
    animation->stop();
    if (Motion::reduced() || from == to) {
        apply(to);
        return;
    }
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
}

// The pointers refer to string literals, so the struct can be copied and returned without owning
// anything. The two texts hold UTF-8 accents and go through pick(), while the icon name is plain
// ASCII and is read as Latin-1.
struct FeasibilityLook {
    const char* fr;
    const char* en;
    QColor color;
    const char* icon;
};

// The single source of text, colour and icon for a verdict, used by the chip and its static
// helpers. The switch has no default, so a compiler can warn when a new enum value is left out;
// such a value would get the "not enough data" look.
FeasibilityLook lookOf(GoalFeasibility feasibility)
{
    switch (feasibility) {
    case GoalFeasibility::Achieved:
        return {"Atteint", "Achieved", kGold, "emoji_events"};
    case GoalFeasibility::OnTrack:
        return {"En bonne voie", "On track", kGreen, "check_circle"};
    case GoalFeasibility::Tight:
        return {"Serré", "Tight", kOrange, "error"};
    case GoalFeasibility::Unrealistic:
        return {"Irréaliste", "Unrealistic", kRed, "warning"};
    case GoalFeasibility::NoDeadline:
        return {"Sans échéance", "No deadline", kGrey, "all_inclusive"};
    case GoalFeasibility::Overdue:
        return {"En retard", "Overdue", kRed, "schedule"};
    case GoalFeasibility::Unknown:
        break;
    }
    return {"À analyser", "Not enough data", kGrey, "insights"};
}
} // namespace

// ---- GoalBadge

GoalBadge::GoalBadge(std::optional<QString> iconKey, GoalKind kind, qreal size, std::optional<QColor> color,
                     QWidget* parent)
    : QWidget(parent), m_glyph(goalIconData(iconKey, kind)), m_color(color.value_or(goalKindColor(kind))),
      m_size(size)
{
    setObjectName(QStringLiteral("goalBadge"));
    // A fractional size is rounded up so the drawing is not cut: 43.5 gives a 44 px widget, while
    // paintEvent still draws a 43.5 px box.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

// Uses the accent of the goal where the plain constructor would fall back to the colour of its
// kind. The badge has no parent yet, so the caller must put it in a layout or delete it.
GoalBadge* GoalBadge::of(const Goal& goal, qreal size)
{
    return new GoalBadge(goal.icon, goal.kind, size, goalAccent(goal));
}

void GoalBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    QPainterPath path;
    // Corner and glyph scale with the badge: at 44 px the radius is about 14 px and the glyph
    // about 23 px.
    path.addRoundedRect(box, 0.32 * m_size, 0.32 * m_size);
    painter.fillPath(path, withAlpha(m_color, AppTheme::isDark(this) ? 0.22 : 0.13));
    MaterialIcons::paint(painter, box, m_glyph, m_color, 0.52 * m_size);
}

// ---- GoalProgressBar

GoalProgressBar::GoalProgressBar(double progress, QColor color, qreal height, QWidget* parent)
    : QWidget(parent), m_target(clamp01(progress)), m_shown(m_target), m_color(color), m_height(height)
{
    // The shown value starts equal to the target, so a new bar appears at its final length without
    // an animation. Members are initialised in declaration order, so m_target must stay declared
    // before m_shown.
    setObjectName(QStringLiteral("goalProgressBar"));
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(24);
    m_animation = progressAnimation(this, 700, [this](double value) {
        m_shown = value;
        update();
    });
}

// Starts from what is on screen, not from the previous target. If a run from 0.4 to 0.7 is
// interrupted at 0.55, the next one leaves from 0.55 and the bar does not jump.
void GoalProgressBar::setProgress(double progress)
{
    const double next = clamp01(progress);
    m_target = next;
    animateTo(m_animation, m_shown, next, [this](double value) {
        m_shown = value;
        update();
    });
}

// Keeps a small progress visible: 0.005 is drawn as 0.02, while exactly 0 stays empty. Only the
// drawing is affected, m_shown keeps the true value.
double GoalProgressBar::shownFraction() const
{
    return m_shown <= 0 ? 0.0 : std::max(m_shown, 0.02);
}

void GoalProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const QRectF track(0, 0, width(), m_height);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, m_height / 2, m_height / 2);
    painter.fillPath(trackPath, withAlpha(DeskPalette::text(dark), 0.08));
    const double fraction = shownFraction();
    if (fraction <= 0)
        return;
    // The fill is never narrower than it is high, so its rounded ends keep their shape. On a 200
    // px bar 8 px high, a fraction of 0.02 would give 4 px and is widened to 8.
    const QRectF fill(0, 0, std::max(m_height, width() * fraction), m_height);
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, withAlpha(m_color, 0.75));
    gradient.setColorAt(1, m_color);
    QPainterPath fillPath;
    fillPath.addRoundedRect(fill, m_height / 2, m_height / 2);
    painter.fillPath(fillPath, gradient);
}

// ---- GoalProgressRing

GoalProgressRing::GoalProgressRing(double progress, QColor color, qreal size, qreal stroke, QWidget* content,
                                   QWidget* parent)
    : QWidget(parent), m_target(clamp01(progress)), m_shown(m_target), m_color(color), m_stroke(stroke)
{
    setObjectName(QStringLiteral("goalProgressRing"));
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    // The content is optional; once in the layout it becomes a child of the ring, which then
    // deletes it.
    if (content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content, 0, Qt::AlignCenter);
    }
    m_animation = progressAnimation(this, 900, [this](double value) {
        m_shown = value;
        update();
    });
}

// Same retargeting as the bar: the arc leaves from the fraction now shown, even in the middle of a
// run.
void GoalProgressRing::setProgress(double progress)
{
    const double next = clamp01(progress);
    m_target = next;
    animateTo(m_animation, m_shown, next, [this](double value) {
        m_shown = value;
        update();
    });
}

// The smallest arc is 0.012 of a turn, about 4.3 degrees; zero draws only the track.
double GoalProgressRing::arcFraction() const
{
    return m_shown <= 0 ? 0.0 : std::max(m_shown, 0.012);
}

void GoalProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const qreal half = m_stroke / 2;
    // A pen is centred on its path, so the circle is inset by half the stroke. With a 10 px stroke
    // it moves in 5 px on each side, otherwise the outer half would be cut by the widget's edge.
    const QRectF circle = QRectF(rect()).adjusted(half, half, -half, -half);
    QPen track(withAlpha(DeskPalette::text(dark), 0.08), m_stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(track);
    painter.drawEllipse(circle);
    const double fraction = arcFraction();
    if (fraction <= 0)
        return;
    // Qt's conical gradient turns counter-clockwise from its angle: start at
    // 12 o'clock and run the colours backwards so that they grow clockwise.
    // A thin arc reads as an icon does: its colour as the theme reads it (the accent is lightened on dark).
    const QColor color = AppTheme::textTone(m_color, dark);
    QConicalGradient gradient(circle.center(), 90);
    // Position 0 is 12 o'clock and positions grow counter-clockwise, so an arc going clockwise
    // starts near position 1 at 0.65 alpha. A quarter arc ends at position 0.75, where the alpha
    // is about 0.74; full strength is reached only by a full ring.
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, withAlpha(color, 0.65));
    QPen arc(QBrush(gradient), m_stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    // drawArc counts in sixteenths of a degree and a negative span runs clockwise. A fraction of
    // 0.25 starts at 1440, the top, and spans -1440, a quarter turn.
    painter.drawArc(circle, 90 * 16, -int(std::round(fraction * 360 * 16)));
}

// ---- FeasibilityChip

QString FeasibilityChip::labelFor(GoalFeasibility feasibility, const QString& languageCode)
{
    // Static, so a view can write the verdict as text without building a chip. A language code
    // other than "fr" gets the English text.
    const FeasibilityLook look = lookOf(feasibility);
    return pick(isFrench(languageCode), look.fr, look.en);
}

QColor FeasibilityChip::colorFor(GoalFeasibility feasibility)
{
    return lookOf(feasibility).color;
}

FeasibilityChip::FeasibilityChip(GoalFeasibility feasibility, const QString& languageCode, bool compact,
                                 QWidget* parent)
    : QWidget(parent), m_feasibility(feasibility), m_label(labelFor(feasibility, languageCode)),
      m_icon(QString::fromLatin1(lookOf(feasibility).icon)), m_color(lookOf(feasibility).color),
      m_compact(compact)
{
    // The label is resolved once in the constructor, so a change of language needs a new chip. The
    // fixed policy makes layouts keep to sizeHint().
    setObjectName(QStringLiteral("feasibilityChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Adds up what paintEvent draws: padding, icon, a gap of 4 and the text. The paddings, icon sizes
// and font are repeated there and must change together. A compact chip with a 50 px label is 8 +
// 12 + 4 + 50 + 8 = 82 px wide.
QSize FeasibilityChip::sizeHint() const
{
    QFont font = DeskTextStyle(m_compact ? 11.5 : 12.5, 700).font();
    const QFontMetricsF metrics(font);
    const qreal padX = m_compact ? 8 : 10;
    const qreal padY = m_compact ? 3 : 5;
    const qreal icon = m_compact ? 12 : 14;
    const qreal width = padX * 2 + icon + 4 + metrics.horizontalAdvance(m_label);
    const qreal height = padY * 2 + std::max(icon, metrics.height());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void FeasibilityChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // Half the height gives fully round ends; the cap of 20 matters only for a chip taller than 40
    // px.
    pill.addRoundedRect(QRectF(rect()), std::min(20.0, height() / 2.0), std::min(20.0, height() / 2.0));
    painter.fillPath(pill, withAlpha(m_color, 0.13));
    const qreal padX = m_compact ? 8 : 10;
    const qreal icon = m_compact ? 12 : 14;
    MaterialIcons::paint(painter, QRectF(padX, 0, icon, height()), m_icon, m_color, icon);
    painter.setFont(DeskTextStyle(m_compact ? 11.5 : 12.5, 700).font());
    painter.setPen(m_color);
    // The text box is 2 px wider than the space left between the paddings, which leaves room for
    // rounding differences in the measured text.
    painter.drawText(QRectF(padX + icon + 4, 0, width() - padX * 2 - icon - 4 + 2, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

// ---- GoalFeasibilityBadge

GoalFeasibilityBadge::GoalFeasibilityBadge(const Goal& goal, const QString& languageCode, bool compact,
                                           QWidget* parent)
    : QWidget(parent), m_language(languageCode), m_compact(compact)
{
    setObjectName(QStringLiteral("goalFeasibilityBadge"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // An archived goal gets no verdict: the badge takes no room and subscribes to nothing.
    if (goal.status == GoalStatus::Archived) {
        setFixedSize(0, 0);
        return;
    }
    // A verdict found from the goal alone ends the setup here, so the plan provider is neither
    // read nor listened to for this goal.
    if (const std::optional<GoalFeasibility> local = localFeasibility(goal)) {
        show(*local);
        return;
    }
    ProviderContainer& container = ProviderContainer::current();
    // A plan still loading, or failed with no value, gives nullopt, which show() turns into the
    // skeleton. A value that is still held while the state changes keeps its chip on screen.
    const auto planOf = [](const AsyncValue<GoalPlan>& value) -> std::optional<GoalFeasibility> {
        if (value.hasValue())
            return value.value().feasibility;
        return std::nullopt;
    };
    // The callback captures this badge, so the subscription kept in m_plan must not outlast it. It
    // handles later changes; the read below draws the current state at once.
    m_plan = container.listen(goalPlanProvider(goal.id),
                              [this, planOf](const AsyncValue<GoalPlan>&, const AsyncValue<GoalPlan>& next) {
                                  show(planOf(next));
                              });
    show(planOf(container.read(goalPlanProvider(goal.id))));
}

// Takes a verdict, unlike QWidget::show(), and replaces the whole content of the badge. It runs
// again on each plan update, so it must leave exactly one child in the layout.
void GoalFeasibilityBadge::show(std::optional<GoalFeasibility> feasibility)
{
    clearLayout(m_layout);
    // The old chip went with the cleared layout, so the pointer is reset before the skeleton
    // branch, which sets no new one.
    m_chip = nullptr;
    if (feasibility) {
        m_chip = new FeasibilityChip(*feasibility, m_language, m_compact);
        m_layout->addWidget(m_chip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        auto* pill = new Skeleton(new SkeletonBox(72, 20, 10));
        pill->setFixedSize(72, 20);
        m_layout->addWidget(pill, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    showNewChildren(this);
}

// ---- GoalCard

GoalCard::GoalCard(const Goal& goal, const QString& languageCode, std::function<void()> onTap,
                   QWidget* parent)
    : QWidget(parent), m_goal(goal), m_onTap(std::move(onTap))
{
    // The goal is copied into the card because amounts are formatted again later. Name, deadline,
    // progress and percentage are written once here, so a changed goal needs a new card.
    setObjectName(QStringLiteral("goalCard"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    const QColor accent = goalAccent(goal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    // Widgets and inner layouts are created without a parent; the card adopts them when the inner
    // layout is added to the column.
    top->addWidget(GoalBadge::of(goal, 44));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = new DeskLabel(goal.name, DeskTextStyle(15, 700));
    name->setObjectName(QStringLiteral("goalName"));
    titles->addWidget(name);
    auto* deadline =
        new DeskLabel(deadlineLine(goal, languageCode), DeskTextStyle(12.5, 400, DeskTextTone::muted));
    deadline->setObjectName(QStringLiteral("goalDeadline"));
    titles->addWidget(deadline);
    top->addLayout(titles, 1);
    top->addWidget(new GoalFeasibilityBadge(goal, languageCode, true), 0, Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(new GoalProgressBar(goal.progress, accent, 8));

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // Created empty: showAmounts() fills it below, so the label must exist before the first call.
    m_amounts = new DeskLabel(QString(), DeskTextStyle(13.5, 600));
    m_amounts->setObjectName(QStringLiteral("goalAmounts"));
    bottom->addWidget(m_amounts, 1);
    m_percent =
        new DeskLabel(formatPercent(goal.progress), DeskTextStyle(13.5, 800, DeskTextTone::text, accent));
    m_percent->setObjectName(QStringLiteral("goalPercent"));
    bottom->addWidget(m_percent);
    column->addLayout(bottom);

    ProviderContainer& container = ProviderContainer::current();
    // The first call writes the current state and the listener handles later switches. Only the
    // amounts are masked; the bar and the percentage stay visible.
    showAmounts(container.read(hideAmountsProvider));
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool hidden) { showAmounts(hidden); });

    if (goal.status == GoalStatus::Archived) {
        // The effect fades the card with all its children, not just its background. The card takes
        // ownership of it.
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.6);
        setGraphicsEffect(fade);
    }
}

// Visible, the line is the reserved number followed by the full target amount. Hidden, both sides
// of the slash are the same fixed mask, so not even the length of a sum shows.
void GoalCard::showAmounts(bool hidden)
{
    const QString reserved = hidden ? kAmountMask : formatGoalNumber(m_goal.allocated, m_goal.devise);
    const QString target =
        hidden ? kAmountMask + u' ' + m_goal.devise : formatGoalAmount(m_goal.targetAmount, m_goal.devise);
    if (hidden)
        m_amounts->setText(reserved + QStringLiteral(" / ") + kAmountMask);
    else
        m_amounts->setText(reserved + QStringLiteral(" / ") + target);
}

// Returns the text as displayed, so it is masked while amounts are hidden.
QString GoalCard::amountLine() const
{
    return m_amounts->text();
}

QString GoalCard::percentText() const
{
    return m_percent->text();
}

void GoalCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    QPainterPath path;
    // The half-pixel inset puts the 1 px border on pixel centres, which keeps it sharp and inside
    // the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    painter.fillPath(path, dark ? QColor(0xFF0F0F0F) : QColor(Qt::white));
    QColor border = dark ? QColor(0xFF1F1F1F) : QColor(0, 0, 0, 10);
    // An achieved goal replaces the neutral border of either theme with gold.
    if (m_goal.status == GoalStatus::Achieved)
        border = withAlpha(kGold, 0.45);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
}

// A tap counts on release, and only inside the card, so dragging out before letting go cancels it.
// The callback comes last, so the card's members are not used after it returns.
void GoalCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---- GoalCardSkeleton

GoalCardSkeleton::GoalCardSkeleton(QWidget* parent) : QWidget(parent)
{
    // Repeats the margins, spacing and main sizes of GoalCard, so that the content hardly moves
    // when the real card takes its place. A change to the card's layout should be copied here: 44
    // px badge, 72 by 20 chip, 8 px bar.
    setObjectName(QStringLiteral("goalCardSkeleton"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new SkeletonBox(44, 44, 14));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(new SkeletonLine(140, 12));
    lines->addWidget(new SkeletonLine(100, 10));
    top->addLayout(lines, 1);
    top->addWidget(new SkeletonBox(72, 20, 10), 0, Qt::AlignTop);
    column->addLayout(top);
    column->addWidget(new SkeletonBox(std::nullopt, 8, 4));
    column->addWidget(new SkeletonLine(160, 10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Skeleton(inner));
}

// ---- GoalSectionHeader

GoalSectionHeader::GoalSectionHeader(const QString& title, int count, QColor dot,
                                     std::optional<bool> expanded, std::function<void()> onTap,
                                     QWidget* parent)
    : QWidget(parent), m_dot(dot), m_expanded(expanded), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("goalSectionHeader"));
    // Tests the member because the parameter was moved from in the initialiser list. Without a
    // callback the header keeps the normal cursor and ignores clicks.
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    // The left margin of 16 leaves room for the dot, which paintEvent draws between x = 2 and x =
    // 10.
    row->setContentsMargins(16, 6, 4, 6);
    row->setSpacing(8);
    m_title = new DeskLabel(title, DeskTextStyle(17, 700));
    row->addWidget(m_title);
    auto* number = new DeskLabel(QString::number(count), DeskTextStyle(14, 500, DeskTextTone::muted));
    number->setObjectName(QStringLiteral("sectionCount"));
    row->addWidget(number);
    row->addStretch(1);
    // No value means a section that does not fold, so no arrow. Otherwise true gives the "less"
    // arrow and false the "more" one, chosen once here: the header does not flip it on a tap.
    if (m_expanded) {
        auto* arrow =
            new DeskGlyph(*m_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), 20,
                          DeskTextTone::muted, 24);
        arrow->setObjectName(QStringLiteral("sectionArrow"));
        row->addWidget(arrow);
    }
}

QString GoalSectionHeader::title() const
{
    return m_title->text();
}

void GoalSectionHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dot);
    // Centres the 8 px dot on the row: at a height of 36 it runs from y = 14 to y = 22.
    painter.drawEllipse(QRectF(2, height() / 2.0 - 4, 8, 8));
}

void GoalSectionHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

// ---- GoalWalletLogo

QStringList GoalWalletLogo::candidates(const std::optional<QString>& icon)
{
    // Lists the bundled files to try, in order. An empty name, or one refused by
    // isSafeAssetName(), gives an empty list, so no path is built from it.
    const QString name = icon.value_or(QString()).trimmed();
    if (name.isEmpty() || !isSafeAssetName(name))
        return {};
    const QString root = QStringLiteral(":/assets/wallet-icons/");
    // A dot anywhere in the name counts as an extension, so "bank.png" gives one path. A bare
    // "bank" gives four, from bank.png to bank.webp.
    if (name.contains(u'.'))
        return {root + name};
    QStringList paths;
    for (const char* extension : {"png", "jpg", "jpeg", "webp"})
        paths.append(root + name + u'.' + QString::fromLatin1(extension));
    return paths;
}

GoalWalletLogo::GoalWalletLogo(const std::optional<QString>& icon, qreal size, QWidget* parent)
    : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("goalWalletLogo"));
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    const QString name = icon.value_or(QString()).trimmed();
    // The first file that decodes wins and ends the constructor with no child widget. QImage is
    // null for a missing or unreadable file, so the loop just moves on.
    for (const QString& path : candidates(icon)) {
        m_image = QImage(path);
        if (!m_image.isNull())
            return;
    }
    // The same test as in candidates(), so a name refused there does not reach the remote logo
    // either; the wallet glyph is shown alone.
    if (name.isEmpty() || !isSafeAssetName(name)) {
        m_fallbackOnly = true;
        auto* fallback = new GoalWalletFallback(size, this);
        fallback->move(0, 0);
        return;
    }
    // A usable name with no bundled image goes to the remote logo, which receives its own fallback
    // widget.
    new RemoteWalletLogo(name, size, new GoalWalletFallback(size), this);
}

void GoalWalletLogo::paintEvent(QPaintEvent*)
{
    // Without a bundled image a child widget provides the picture, so nothing is painted beneath
    // it.
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 0.28 * m_size, 0.28 * m_size);
    // The clip must be set before the image is drawn, since it is what rounds the corners.
    painter.setClipPath(clip);
    painter.drawImage(fittedRect(m_image.size(), rect()), m_image);
}

GoalWalletFallback::GoalWalletFallback(qreal size, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalWalletFallback"));
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

void GoalWalletFallback::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The size is not stored, so proportions come from the rounded-up width: 40 px gives a radius
    // of 11.2 and a glyph of 22.
    const qreal size = width();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 0.28 * size, 0.28 * size);
    painter.fillPath(path, withAlpha(kBlue, AppTheme::isDark(this) ? 0.22 : 0.10));
    MaterialIcons::paint(painter, QRectF(rect()), QStringLiteral("account_balance_wallet"), kBlue,
                         0.55 * size);
}
