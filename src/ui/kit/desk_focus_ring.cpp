/*
 * Draws the focus outline with one child widget laid over the focused control. follow moves it by
 * dropping the old ring and building a new one, which watches its control to keep the same size
 * and stay on top. Per-widget settings live in dynamic properties, so they can be set before a
 * ring exists.
 */
#include "ui/kit/desk_focus_ring.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QPainter>

namespace {
const char* const kRadius = "deskFocusRadius";
const char* const kColor = "deskFocusColor";
const char* const kRingParent = "deskFocusRingParent";
} // namespace

// The ring is a child of its control and dies with it; the QPointer then turns null by itself
// instead of dangling.
QPointer<DeskFocusRing>& DeskFocusRing::instance()
{
    static QPointer<DeskFocusRing> ring;
    return ring;
}

DeskFocusRing::DeskFocusRing(QWidget* control) : QWidget(control)
{
    setObjectName(QStringLiteral("deskFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    place();
    show();
    raise();
}

QWidget* DeskFocusRing::ringed()
{
    DeskFocusRing* ring = instance();
    return ring ? ring->parentWidget() : nullptr;
}

bool DeskFocusRing::shows(const QWidget* control)
{
    // A non-null control maps to a non-null widget, so a match proves that a ring exists before
    // instance() is followed.
    return control && ringed() == ringedFor(const_cast<QWidget*>(control)) && instance()->isVisible();
}

void DeskFocusRing::ringParent(QWidget* field)
{
    field->setProperty(kRingParent, true);
}

QWidget* DeskFocusRing::ringedFor(QWidget* control)
{
    if (control && control->property(kRingParent).toBool() && control->parentWidget())
        return control->parentWidget();
    return control;
}

void DeskFocusRing::follow(QWidget* control)
{
    control = ringedFor(control);
    QPointer<DeskFocusRing>& ring = instance();
    if (ring && ring->parentWidget() == control)
        return;
    // The old control may be on its way out: the ring goes with the next event round.
    if (ring) {
        ring->hide();
        // deleteLater leaves the old ring alive for a while, so it stops watching at once.
        ring->parentWidget()->removeEventFilter(ring);
        ring->deleteLater();
        ring = nullptr;
    }
    if (control)
        ring = new DeskFocusRing(control);
}

void DeskFocusRing::setRadius(QWidget* control, qreal radius)
{
    control->setProperty(kRadius, radius);
}

qreal DeskFocusRing::radiusOf(const QWidget* control)
{
    const QVariant set = control->property(kRadius);
    if (set.isValid())
        return set.toReal();
    // A 20 px high control gets 10, a 40 px one gets 12.
    return qMin(12.0, control->height() / 2.0);
}

QColor DeskFocusRing::color(bool dark)
{
    // The accent, lighter on dark surfaces so that it stands out as much.
    return DeskPalette::accentText(dark);
}

void DeskFocusRing::setColorWithin(QWidget* surface, const QColor& color)
{
    // An invalid QVariant removes the property, so the search in colorOn goes on to the parents.
    surface->setProperty(kColor, color.isValid() ? QVariant(color) : QVariant());
    if (DeskFocusRing* ring = instance();
        ring && ring->parentWidget() && (ring->parentWidget() == surface || surface->isAncestorOf(ring)))
        ring->update();
}

QColor DeskFocusRing::colorOn(const QWidget* control)
{
    // The window itself is still checked, but not its owner: a dialog takes no colour from its
    // parent window.
    for (const QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const QVariant set = w->property(kColor); set.isValid())
            return set.value<QColor>();
    }
    return color(AppTheme::isDark(control));
}

void DeskFocusRing::place()
{
    if (QWidget* control = parentWidget())
        setGeometry(control->rect());
}

bool DeskFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        // The ring takes the control's new size, and comes back on top of children added after it,
        // which would cover it.
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ZOrderChange)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void DeskFocusRing::paintEvent(QPaintEvent*)
{
    QWidget* control = parentWidget();
    if (!control)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With a 2 px pen the path lies 1 px in, so the stroke covers the outermost 2 px and is not
    // cut at the edge; a 12 px corner becomes 11.
    const qreal inset = kWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = qMax(0.0, radiusOf(control) - inset);
    const bool dark = AppTheme::isDark(control);
    const QColor ring = colorOn(control);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ring, kWidth));
    painter.drawRoundedRect(box, radius, radius);
    // A thin contrasting line inside it, so that the ring shows on a fill of its own colour too.
    const QRectF inner = box.adjusted(kWidth, kWidth, -kWidth, -kWidth);
    const qreal innerRadius = qMax(0.0, radius - kWidth);
    const QColor line = ring.lightness() > 200 ? QColor(0, 0, 0, 110)
                        : dark                 ? QColor(0xFF1B1B1B)
                                               : QColor(Qt::white);
    painter.setPen(QPen(line, 1));
    // Half a pixel outward puts the 1 px line from 2 to 3 px in, touching the ring without a gap.
    painter.drawRoundedRect(inner.adjusted(-0.5, -0.5, 0.5, 0.5), innerRadius, innerRadius);
}
