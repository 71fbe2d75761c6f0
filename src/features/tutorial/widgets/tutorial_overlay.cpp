#include "features/tutorial/widgets/tutorial_overlay.h"

#include "features/tutorial/widgets/tutorial_card.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desktop_layout.h"
#include "ui/theme/motion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <utility>

namespace {
constexpr int kSettleMs = 60;
constexpr int kCardFadeMs = 220;
constexpr int kScrollMs = 300;
constexpr qreal kScrollAlignment = 0.35;
const QColor kRing(0x38, 0xBD, 0xF8); // sky blue

// The shown control that carries the tour key, if any.
QWidget* findTarget(const QString& key, const QWidget* host)
{
    if (key.isEmpty() || !host)
        return nullptr;
    const QList<QWidget*> found = host->window()->findChildren<QWidget*>(key);
    const auto shown = std::find_if(found.begin(), found.end(), [](QWidget* w) { return w->isVisible(); });
    return shown == found.end() ? nullptr : *shown;
}

// A key that writes into a field: printable text typed without a shortcut's modifier, or Backspace.
bool isTyping(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->key() == Qt::Key_Backspace)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// Puts the control at 35 % of each scrolling area around it.
void scrollIntoView(QWidget* control)
{
    for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(control))
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = control->mapTo(area->viewport(), QPoint()).y();
        const int extra = area->viewport()->height() - control->height();
        const int target =
            std::clamp(bar->value() + top - qRound(kScrollAlignment * extra), bar->minimum(), bar->maximum());
        if (target == bar->value())
            continue;
        if (Motion::reduced()) {
            bar->setValue(target);
            continue;
        }
        auto* animation = new QVariantAnimation(bar);
        animation->setStartValue(bar->value());
        animation->setEndValue(target);
        animation->setDuration(kScrollMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(animation, &QVariantAnimation::valueChanged, bar,
                         [bar](const QVariant& v) { bar->setValue(v.toInt()); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}
} // namespace

TutorialOverlay* TutorialOverlay::open(QWidget* context, QList<TutorialStep> steps, bool desktop)
{
    if (!context || !hostFor(context) || steps.isEmpty())
        return nullptr;
    auto* overlay = new TutorialOverlay(context, std::move(steps), desktop);
    overlay->ModalLayer::open();
    // The first frame shows the first card over a fully dimmed window; then the first move.
    QTimer::singleShot(0, overlay, [overlay] { overlay->goTo(0); });
    return overlay;
}

TutorialOverlay::TutorialOverlay(QWidget* context, QList<TutorialStep> steps, bool desktop)
    : ModalLayer(context, false),
      m_page(DeskKeyboard::isScope(context) ? context : DeskKeyboard::scopeOf(context)),
      m_steps(std::move(steps)), m_desktop(desktop),
      m_card(new TutorialCard({[this] { next(); }, [this] { previous(); }, [this] { close(); }})),
      m_timer(new QTimer(this)), m_spotAnimation(new QVariantAnimation(this)),
      m_pulseAnimation(new QVariantAnimation(this)), m_cardFade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("tutorialOverlay"));
    setPanel(m_card);
    m_shown = QRectF(QPointF(width() / 2.0, height() / 2.0), QSizeF());

    m_spotAnimation->setDuration(kSpotlightMs);
    m_spotAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_spotAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toRectF();
        update();
    });

    // t runs 0 → 1 → 0 in each cycle.
    m_pulseAnimation->setDuration(kPulseMs);
    m_pulseAnimation->setKeyValues({{0.0, 0.0}, {0.5, 1.0}, {1.0, 0.0}});
    m_pulseAnimation->setEasingCurve(QEasingCurve::InOutSine);
    m_pulseAnimation->setLoopCount(-1);
    connect(m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_pulse = v.toReal();
        if (spotlight())
            update();
    });
    if (!Motion::reduced())
        m_pulseAnimation->start();

    auto* cardOpacity = new QGraphicsOpacityEffect(m_card);
    cardOpacity->setEnabled(false);
    m_card->setGraphicsEffect(cardOpacity);
    m_cardFade->setDuration(kCardFadeMs);
    m_cardFade->setStartValue(0.0);
    m_cardFade->setEndValue(1.0);
    connect(m_cardFade, &QVariantAnimation::valueChanged, cardOpacity,
            [cardOpacity](const QVariant& v) { cardOpacity->setOpacity(v.toReal()); });
    connect(m_cardFade, &QVariantAnimation::finished, cardOpacity,
            [cardOpacity] { cardOpacity->setEnabled(false); });

    // The frame moving to another arrangement (sign-out to the entry pages) ends the tour with the pages
    // under it.
    if (DesktopLayout* scope = DesktopLayout::find(context))
        connect(scope, &DesktopLayout::changed, this, &TutorialOverlay::close);

    m_timer->setInterval(kMeasureIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TutorialOverlay::remeasure);
    m_timer->start();
    showState();
}

void TutorialOverlay::next()
{
    goTo(m_index + 1);
}

void TutorialOverlay::previous()
{
    goTo(m_index - 1);
}

void TutorialOverlay::close()
{
    finish(Ending::stopped);
}

TutorialOverlay::Ending TutorialOverlay::endingOf(const QVariant& result)
{
    // A layer that went with its window gives nothing: the tour stopped.
    return result.isValid() ? Ending(result.toInt()) : Ending::stopped;
}

QWidget* TutorialOverlay::finish(Ending ending)
{
    if (isClosing())
        return nullptr;
    m_timer->stop();
    m_pulseAnimation->stop();
    // The opener resumes inside pop and may close the window with this layer: the page is kept aside.
    const QPointer<QWidget> page = m_page;
    pop(int(ending));
    if (!page || !page->isVisible())
        return nullptr;
    // The page goes on from its first focus, not from the control focused
    // before the tour (often the sidebar entry that opened the page).
    if (!DeskKeyboard::focusFirst(page)) {
        if (QWidget* first = DeskKeyboard::nextStopIn(page, nullptr, true))
            first->setFocus(Qt::OtherFocusReason);
    }
    QWidget* focus = QApplication::focusWidget();
    return focus && page->isAncestorOf(focus) ? focus : nullptr;
}

QCoro::Task<void> TutorialOverlay::goTo(int index)
{
    if (index < 0 || isClosing())
        co_return;
    if (index >= m_steps.size()) {
        finish(Ending::completed);
        co_return;
    }
    QPointer<TutorialOverlay> self(this);
    m_moving = true;
    showState();
    if (QWidget* control = findTarget(m_steps[index].target, parentWidget())) {
        scrollIntoView(control);
        co_await QCoro::sleepFor(std::chrono::milliseconds(Motion::reduced() ? 0 : kScrollMs) +
                                 std::chrono::milliseconds(kSettleMs));
    }
    if (!self || isClosing())
        co_return;
    m_index = index;
    m_rect = measure(m_steps[index], parentWidget());
    m_moving = false;
    follow(findTarget(m_steps[index].target, parentWidget()));
    showState();
}

void TutorialOverlay::remeasure()
{
    if (m_moving || isClosing())
        return;
    QWidget* control = findTarget(m_steps[m_index].target, parentWidget());
    if (control && (m_followed.isEmpty() || m_followed.first() != control))
        follow(control);
    const std::optional<QRectF> rect = measure(m_steps[m_index], parentWidget());
    if (rect == m_rect)
        return;
    m_rect = rect;
    showState();
}

void TutorialOverlay::remeasureSoon()
{
    if (std::exchange(m_remeasurePending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_remeasurePending = false;
            remeasure();
        },
        Qt::QueuedConnection);
}

void TutorialOverlay::follow(QWidget* control)
{
    for (const QPointer<QWidget>& w : std::as_const(m_followed))
        if (w) {
            w->removeEventFilter(this);
            disconnect(w, &QObject::destroyed, this, nullptr);
        }
    m_followed.clear();
    for (QWidget* w = control; w && w != parentWidget(); w = w->parentWidget()) {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, &TutorialOverlay::remeasureSoon);
        m_followed.append(w);
    }
}

bool TutorialOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // The control moved with its layout (a resized window, a row that wrapped): the spotlight
    // follows at once, not at the next measure.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        remeasure();
        break;
    // The control or a holder went, or a holder's children changed: the page may be rebuilding it, and
    // the control found again by its key once laid out. The layout runs first, as the request is queued
    // now.
    case QEvent::Hide:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
        remeasureSoon();
        break;
    default:
        break;
    }
    return ModalLayer::eventFilter(watched, event);
}

void TutorialOverlay::resizeEvent(QResizeEvent* event)
{
    ModalLayer::resizeEvent(event);
    remeasure();
}

std::optional<QRectF> TutorialOverlay::measure(const TutorialStep& step, const QWidget* host)
{
    const QWidget* control = findTarget(step.target, host);
    if (!control || !host)
        return std::nullopt;
    const QWidget* window = host->window();
    const QPointF topLeft = control->mapTo(window, QPoint()) - host->mapTo(window, QPoint());
    const qreal p = step.padding;
    const QRectF rect = QRectF(topLeft, QSizeF(control->size())).adjusted(-p, -p, p, p);
    const QRectF screen(QPointF(), QSizeF(host->size()));
    if (rect.width() <= 0 || rect.height() <= 0 || rect.right() <= screen.left() ||
        rect.left() >= screen.right() || rect.bottom() <= screen.top() || rect.top() >= screen.bottom())
        return std::nullopt;
    return rect.intersected(screen.adjusted(-4, -4, 4, 4));
}

void TutorialOverlay::showState()
{
    const TutorialStep& step = m_steps[m_index];
    m_card->setStep(step, m_index, m_steps.size(), m_desktop);
    const std::optional<QRectF> spot = spotlight();
    animateSpotlightTo(spot.value_or(QRectF(QPointF(width() / 2.0, height() / 2.0), QSizeF())));
    placePanel();
    fadeCardOnNewPlace();
    update();
}

void TutorialOverlay::fadeCardOnNewPlace()
{
    const std::optional<QRectF> spot = spotlight();
    const std::tuple<int, bool, bool> key{m_index, spot.has_value(),
                                          !spot || spot->center().y() < height() / 2.0};
    if (key == m_cardKey)
        return;
    const bool first = std::get<0>(m_cardKey) < 0;
    m_cardKey = key;
    if (first || Motion::reduced())
        return;
    m_card->graphicsEffect()->setEnabled(true);
    m_cardFade->stop();
    m_cardFade->start();
}

void TutorialOverlay::animateSpotlightTo(const QRectF& target)
{
    if (m_spotAnimation->endValue().toRectF() == target &&
        m_spotAnimation->state() == QAbstractAnimation::Running)
        return;
    m_spotAnimation->stop();
    if (Motion::reduced() || m_shown == target) {
        m_shown = target;
        update();
        return;
    }
    m_spotAnimation->setStartValue(m_shown);
    m_spotAnimation->setEndValue(target);
    m_spotAnimation->start();
}

QRect TutorialOverlay::desktopCardRect(QSize size, std::optional<QRectF> spot, int cardHeight)
{
    constexpr int kMargin = 16;
    constexpr int kGap = 14;
    const int W = size.width();
    const int H = size.height();
    const int w = std::clamp(380, std::min(240, W - 2 * kMargin), std::max(240, W - 2 * kMargin));
    if (!spot)
        return {(W - w) / 2, (H - cardHeight) / 2, w, cardHeight};

    const int minLeft = kMargin;
    const int maxLeft = std::max(kMargin, W - w - kMargin);
    const int minTop = kMargin;
    const int maxTop = std::max(kMargin, H - cardHeight - kMargin);
    const auto inWindow = [&](qreal left, qreal top) {
        return QRect(std::clamp(qRound(left), minLeft, maxLeft), std::clamp(qRound(top), minTop, maxTop), w,
                     cardHeight);
    };
    const auto overlap = [&](const QRect& card) {
        const QRectF common = QRectF(card).intersected(*spot);
        return common.isEmpty() ? 0.0 : common.width() * common.height();
    };

    // A card below or above the control slides along the width of the window, one beside it along its height.
    struct Side {
        QRect card;
        bool across;
    };
    const qreal centred = spot->center().x() - w / 2.0;
    const qreal level = spot->top() - 8;
    const Side below{inWindow(centred, spot->bottom() + kGap), true};
    const Side above{inWindow(centred, spot->top() - kGap - cardHeight), true};
    const Side right{inWindow(spot->right() + kGap, level), false};
    const Side left{inWindow(spot->left() - kGap - w, level), false};
    // A sidebar entry gets the card on its right; another control gets it
    // under it in the upper half of the window, over it in the lower half.
    const bool upper = spot->center().y() < H / 2.0;
    const Side& first = upper ? below : above;
    const Side& second = upper ? above : below;
    const QList<Side> sides = spot->right() <= 244 ? QList<Side>{right, first, second, left}
                                                   : QList<Side>{first, second, right, left};
    // A side without room is pushed over the control by the window's edge:
    // the first side that stays clear of it wins.
    for (const Side& side : sides)
        if (overlap(side.card) == 0)
            return side.card;

    // No side has room: the card covers as little of the control as it can,
    // along its side up to the window's edges.
    QRect best = sides.first().card;
    for (const Side& side : sides) {
        const QPoint at = side.card.topLeft();
        for (const QPoint& to : {at, side.across ? QPoint(minLeft, at.y()) : QPoint(at.x(), minTop),
                                 side.across ? QPoint(maxLeft, at.y()) : QPoint(at.x(), maxTop)}) {
            const QRect card(to, side.card.size());
            if (overlap(card) < overlap(best))
                best = card;
        }
    }
    return best;
}

void TutorialOverlay::placePanel()
{
    const int width = std::min<int>(desktopCardRect(size(), spotlight(), 0).width(), TutorialCard::kMaxWidth);
    const int height =
        m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    QRect rect = desktopCardRect(size(), spotlight(), height);
    rect.setWidth(width);
    m_card->setGeometry(rect);
}

void TutorialOverlay::paintEvent(QPaintEvent*)
{
    const TutorialStep& step = m_steps[m_index];
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath dim;
    dim.addRect(rect());
    if (m_shown.width() >= 1 && m_shown.height() >= 1) {
        QPainterPath hole;
        if (step.circle) {
            const qreal r = std::max(m_shown.width(), m_shown.height()) / 2;
            hole.addEllipse(m_shown.center(), r, r);
        } else {
            hole.addRoundedRect(m_shown, step.radius, step.radius);
        }
        dim = dim.subtracted(hole);
    }
    painter.fillPath(dim, QColor::fromRgbF(0, 0, 0, kDimOpacity));

    const std::optional<QRectF> spot = spotlight();
    if (!spot)
        return;
    const qreal t = Motion::reduced() ? 1.0 : m_pulse;
    QPainterPath ring;
    if (step.circle) {
        const qreal r = std::min(spot->width(), spot->height()) / 2;
        ring.addEllipse(spot->center(), r, r);
    } else {
        ring.addRoundedRect(*spot, step.radius, step.radius);
    }
    painter.setBrush(Qt::NoBrush);
    // The glow: wide faint strokes under the ring.
    for (int i = 3; i >= 1; --i) {
        QColor glow = kRing;
        glow.setAlphaF(0.25 * t / i);
        painter.setPen(QPen(glow, 2 + 2 * i * 3));
        painter.drawPath(ring);
    }
    QColor edge = kRing;
    edge.setAlphaF(0.55 + 0.45 * t);
    painter.setPen(QPen(edge, 2 + t));
    painter.drawPath(ring);
}

void TutorialOverlay::mousePressEvent(QMouseEvent* event)
{
    // The window behind takes no clicks while a tour plays.
    event->accept();
}

void TutorialOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_shown.width() >= 1 && m_shown.height() >= 1 &&
        m_shown.contains(event->position()))
        next();
}

void TutorialOverlay::keyPressEvent(QKeyEvent* event)
{
    if (isTyping(event)) {
        // The user is typing into the page: the tour makes way, and the key is the field's.
        QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                        event->count());
        event->accept();
        if (QWidget* field = finish(Ending::putOff))
            QApplication::sendEvent(field, &typed);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        next();
        break;
    case Qt::Key_Left:
        previous();
        break;
    default:
        ModalLayer::keyPressEvent(event);
        return;
    }
    event->accept();
}
