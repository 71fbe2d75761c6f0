/*
 * Turns a detected subscription into its visible pieces: a logo tile, a status pill, bars of
 * recent amounts and the card that combines them, plus a placeholder with the card's measures. The
 * pieces take their text, colours and values at construction, so a changed subscription needs new
 * widgets. The exception is the card's amount, which is rewritten when the hide-amounts setting
 * changes. The pill and the bars work out their size from the same fonts and spacings they paint
 * with, so a change to one side must be made on the other.
 */
#include "features/subscriptions/widgets/subscription_widgets.h"

#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/subscriptions/utils/subscription_format.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_card.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/category_icon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Shared by measuring and painting; with two different fonts the pill's hint would no longer fit
// its text.
QFont pillFont()
{
    return DeskTextStyle(11, 700).font();
}

constexpr qreal kPillPadX = 8;
constexpr qreal kPillPadY = 3;
} // namespace

// Picks in order: the category's own photo, a logo found through the custom name, then the
// category's plain visual. The custom name is looked up without a category, so that only the name
// can decide the match.
CategoryVisual subscriptionVisual(const DetectedSubscription& subscription)
{
    std::optional<QString> hint;
    // The first payment's description serves as a hint for the lookup; with no payments the hint
    // stays absent.
    if (!subscription.payments.isEmpty())
        hint = subscription.payments.constFirst().description;
    const CategoryVisual base = categoryVisualFor(subscription.category, hint);
    if (base.photoUrl || !subscription.customName)
        return base;
    CategoryVisual brand = categoryVisualFor(std::nullopt, subscription.customName);
    if (!brand.logoAsset)
        return base;
    // The category's photo, once given, still replaces the brand mark.
    if (base.categoryId)
        brand = brand.copyWith(base.categoryId);
    return brand;
}

// ---- SubscriptionLogo

SubscriptionLogo::SubscriptionLogo(const DetectedSubscription& subscription, qreal size, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("subscriptionLogo"));
    // Glyph and corners scale with the tile: a size of 36 gives a glyph of 18 and a radius of
    // 10.8.
    m_icon = new CategoryIcon({.visual = subscriptionVisual(subscription),
                               .size = size,
                               .glyphSize = size / 2,
                               .radius = 0.3 * size},
                              this);
    // Rounded up so that a fractional size is not cropped: 36.5 gets a 37 pixel square.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

const CategoryVisual& SubscriptionLogo::visual() const
{
    return m_icon->visual();
}

// ---- DuePill

DuePill::DuePill(const DetectedSubscription& subscription, const QString& languageCode, QWidget* parent)
    : QWidget(parent), m_text(dueLabel(subscription, languageCode)),
      m_color(subscriptionStatusColor(subscription.status))
{
    setObjectName(QStringLiteral("duePill"));
    // Maximum lets a layout squeeze the pill below its hint but not stretch it beyond;
    // paintEvent() elides the text when squeezed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize DuePill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    return {int(std::ceil(kPillPadX * 2 + metrics.horizontalAdvance(m_text) + 1)),
            int(std::ceil(kPillPadY * 2 + metrics.height()))};
}

// Leaves 16 for text between the two paddings, 32 in all, so a narrow card can shrink the pill
// instead of being widened by a long label.
QSize DuePill::minimumSizeHint() const
{
    return {int(kPillPadX * 2 + 16), sizeHint().height()};
}

void DuePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Should the widget be given more width than it asked for, the coloured box still stops at the
    // hinted width.
    const qreal width = std::min<qreal>(this->width(), sizeHint().width());
    const QRectF box(0, 0, width, height());
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, withAlpha(m_color, 0.12));
    painter.setFont(pillFont());
    painter.setPen(m_color);
    // The hint holds 16 of padding plus 1 spare, while the text area gives up only 15 of the
    // width. At the hinted width the text thus has at least 2 more than its measured advance, and
    // rounding does not elide it.
    const QRectF text = box.adjusted(kPillPadX, 0, -kPillPadX + 1, 0);
    const QString shown = QFontMetricsF(pillFont()).elidedText(m_text, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// ---- AmountBars

AmountBars::AmountBars(Spec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("amountBars"));
    if (m_spec.barWidth)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The label strip is added to the bars' height, so maxHeight stays the height of the tallest
    // bar with or without labels.
    setFixedHeight(int(std::ceil(m_spec.maxHeight + labelHeight())));
}

// Stretches the differences between values by measuring from a floor at 85 % of the smallest. For
// 10 and 20 the floor is 8.5: 10 gives 1.5 * 0.8 / 11.5 + 0.2, about 0.30, and 20 gives 1.0. Equal
// positive values all get 1.0. An empty list returns early, as there is no smallest or largest
// element to read.
QList<double> AmountBars::ratios(const QList<double>& values)
{
    QList<double> result;
    if (values.isEmpty())
        return result;
    const double max = *std::max_element(values.begin(), values.end());
    const double min = *std::min_element(values.begin(), values.end());
    // With no positive value there is no scale to draw on, so the bars become equal stubs.
    if (!(max > 0)) {
        for (qsizetype i = 0; i < values.size(); ++i)
            result.append(0.15);
        return result;
    }
    const double floor = min * 0.85;
    for (const double value : values) {
        // A negative smallest value lies below its own floor, which is what the lower clamp
        // catches: for -10 and 10 the floor is -8.5 and -10 comes to about 0.135, raised to 0.15.
        if (max - floor > 0)
            result.append(std::clamp((value - floor) * 0.8 / (max - floor) + 0.2, 0.15, 1.0));
        else
            result.append(1.0);
    }
    return result;
}

// Labels count only when there is exactly one per value, since paintEvent() indexes them by the
// bar's position; any other number hides them all.
bool AmountBars::hasLabels() const
{
    return !m_spec.labels.isEmpty() && m_spec.labels.size() == m_spec.values.size();
}

// The extra 6 covers the gap of 4 that paintEvent() leaves under the baseline, plus 2 to spare.
// The bold font is measured because the newest label uses it.
qreal AmountBars::labelHeight() const
{
    return hasLabels() ? QFontMetricsF(DeskTextStyle(11, 700).font()).height() + 6 : 0;
}

QSize AmountBars::sizeHint() const
{
    const qsizetype count = m_spec.values.size();
    if (m_spec.barWidth) {
        // Spacing lies only between bars: five bars of 4 with a spacing of 2 need 5 * 4 + 4 * 2 =
        // 28. Zero bars are handled apart, as the formula would turn negative.
        const qreal width = count == 0 ? 0 : count * *m_spec.barWidth + (count - 1) * m_spec.spacing;
        return {int(std::ceil(width)), height()};
    }
    return {int(std::max<qsizetype>(count, 1) * 24), height()};
}

// Bars of a set width cannot shrink, while bars that share the width accept whatever they get.
QSize AmountBars::minimumSizeHint() const
{
    return m_spec.barWidth ? sizeHint() : QSize(0, height());
}

void AmountBars::paintEvent(QPaintEvent*)
{
    const qsizetype count = m_spec.values.size();
    if (count == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<double> shares = ratios(m_spec.values);
    const qreal labels = labelHeight();
    const qreal base = m_spec.maxHeight;
    const bool dark = AppTheme::isDark(this);
    for (qsizetype i = 0; i < count; ++i) {
        qreal x = 0;
        qreal barWidth = 0;
        qreal radius = 6;
        if (m_spec.barWidth) {
            barWidth = *m_spec.barWidth;
            x = i * (barWidth + m_spec.spacing);
            radius = barWidth / 2;
        } else {
            // Here the spacing is kept on both sides of a bar. A width of 300 for six values gives
            // slots of 50, so with a spacing of 6 the bars are 38 wide and start at 6, 56, 106 and
            // so on.
            const qreal slot = qreal(width()) / count;
            x = i * slot + m_spec.spacing;
            barWidth = std::max<qreal>(1, slot - 2 * m_spec.spacing);
        }
        const qreal height = m_spec.maxHeight * shares[i];
        const bool newest = i == count - 1;
        QPainterPath bar;
        // The radius may not exceed half of either side: a bar 4 wide and 2.7 high gets 1.35
        // instead of 2.
        const qreal r = std::min({radius, barWidth / 2, height / 2});
        bar.addRoundedRect(QRectF(x, base - height, barWidth, height), r, r);
        painter.fillPath(bar, newest ? m_spec.color : withAlpha(m_spec.color, 0.3));
        if (labels > 0) {
            const DeskTextStyle style(11, newest ? 700 : 400);
            painter.setFont(style.font());
            painter.setPen(withAlpha(DeskPalette::text(dark), newest ? 0.8 : 0.45));
            // A label is centred on its bar in both modes: over the bar plus half a spacing on
            // each side, or over the whole slot when the width is shared.
            const qreal slot = m_spec.barWidth ? barWidth + m_spec.spacing : qreal(width()) / count;
            const qreal left = m_spec.barWidth ? x - m_spec.spacing / 2 : i * slot;
            painter.drawText(QRectF(left, base + 4, slot, labels - 4), Qt::AlignHCenter | Qt::AlignTop,
                             m_spec.labels[i]);
        }
    }
}

// ---- SubscriptionCard

SubscriptionCard::SubscriptionCard(Spec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("subscriptionCard"));
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(int(std::round(std::max<qreal>(m_spec.width, 80))));
    // Read from m_spec, because the constructor's spec has already been moved from.
    const DetectedSubscription& subscription = m_spec.subscription;

    // The contents sit in a child of their own so that the fade of an inactive subscription can
    // apply to them alone; the card's background is painted by the card itself and keeps its full
    // strength.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("subscriptionCardContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new SubscriptionLogo(subscription, 36), 0, Qt::AlignTop);
    top->addStretch(1);
    // A single amount has nothing to be compared with, so no bars are made and bars() returns
    // null.
    if (m_spec.showBars && subscription.recentAmounts.size() > 1) {
        m_bars = new AmountBars({.values = subscription.recentAmounts,
                                 .color = subscriptionStatusColor(subscription.status),
                                 .maxHeight = 18,
                                 .barWidth = 4,
                                 .spacing = 2});
        top->addWidget(m_bars, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addSpacing(2);
    m_name = new DeskLabel(subscription.name(m_spec.languageCode), DeskTextStyle(14, 600));
    m_name->setObjectName(QStringLiteral("subscriptionName"));
    column->addWidget(m_name);
    // The name and amount are cut to the card's width by design: the whole of each under the pointer.
    setToolTip(PlainText::toolTip(m_name->text()));
    DeskElision::declare(m_name);
    m_amount = new DeskLabel(QString(), DeskTextStyle(14, 700));
    m_amount->setObjectName(QStringLiteral("subscriptionAmount"));
    DeskElision::declare(m_amount);
    column->addWidget(m_amount);
    m_pill = new DuePill(subscription, m_spec.languageCode);
    column->addWidget(m_pill, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    if (subscription.status == SubscriptionStatus::inactive) {
        auto* fade = new QGraphicsOpacityEffect(content);
        fade->setOpacity(0.6);
        content->setGraphicsEffect(fade);
    }

    ProviderContainer& container = ProviderContainer::current();
    // Comes after m_amount is created, since showAmount() writes to it. The read gives the first
    // text and the listener handles later changes; it captures this, so its subscription is held
    // as a member of the card.
    showAmount(container.read(hideAmountsProvider));
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool hidden) { showAmount(hidden); });
}

void SubscriptionCard::showAmount(bool hidden)
{
    const DetectedSubscription& subscription = m_spec.subscription;
    if (hidden || m_spec.maskAmounts)
        m_amount->setText(kAmountMask);
    else
        m_amount->setText(QStringLiteral("≈ ") +
                          formatSubscriptionAmount(subscription.devise, subscription.estimate));
}

QString SubscriptionCard::nameText() const
{
    return m_name->text();
}

// Returns what is displayed, so a hidden amount yields the mask and not the number.
QString SubscriptionCard::amountText() const
{
    return m_amount->text();
}

// Derived from the opacity effect rather than from the status. The content is found by its object
// name, which must stay the one set in the constructor; without an effect the answer is false.
bool SubscriptionCard::isDimmed() const
{
    const auto* content = findChild<QWidget*>(QStringLiteral("subscriptionCardContent"));
    const auto* fade = content ? qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect()) : nullptr;
    return fade && fade->opacity() < 1;
}

void SubscriptionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    paintDeskCard(painter, QRectF(rect()), dark, 18,
                  dark ? QPen(QColor(255, 255, 255, 24), 0.5) : QPen(QColor(0, 0, 0, 18), 1));
}

void SubscriptionCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_spec.onTap)
        m_spec.onTap();
}

// ---- SubscriptionCardSkeleton

SubscriptionCardSkeleton::SubscriptionCardSkeleton(qreal width, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("subscriptionCardSkeleton"));
    // Rounds and limits the width as SubscriptionCard does, so the row does not shift when the
    // real cards replace the placeholders.
    setFixedWidth(int(std::round(std::max<qreal>(width, 80))));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SkeletonBox(36, 36, 11));
    column->addWidget(new SkeletonLine(80, 12));
    column->addWidget(new SkeletonLine(100, 12));
    column->addWidget(new SkeletonBox(64, 20, 8));
    // Padding of 12 and radius of 18 repeat the card's own values; change them together.
    auto* card = new SkeletonCard(inner, QMargins(12, 12, 12, 12), QMargins(0, 0, 0, 0), 18);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Skeleton(card));
}
