#include "ui/widgets/zelk_sheet.h"

#include "ui/kit/backdrop_blur.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/page_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_follow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr int kShadowMargin = 48;

QEasingCurve reverseCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.3, 0.0), QPointF(0.6, 0.6), QPointF(1.0, 1.0));
    return curve;
}
} // namespace

// The window as it was when the sheet opened, blurred and dimmed as the sheet comes in.
// While the sheet moves, its panel is drawn here, from a picture.
class ZelkSheet::Backdrop : public QWidget {
  public:
    explicit Backdrop(ZelkSheet* sheet) : QWidget(sheet), m_sheet(sheet)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setSnapshot(const QImage& sharp)
    {
        m_sharp = sharp;
        m_blurred = BackdropBlur::blurred(sharp, kBlurSigma);
        update();
    }
    void setLevel(qreal level)
    {
        m_level = level;
        update();
    }
    qreal level() const { return m_level; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!m_sharp.isNull())
            painter.drawImage(QPointF(0, 0), m_sharp);
        painter.setOpacity(m_level);
        if (!m_blurred.isNull())
            painter.drawImage(QPointF(0, 0), m_blurred);
        painter.setOpacity(1);
        painter.fillRect(rect(), blackAt(0.3 * m_level));
        m_sheet->paintPanelShot(painter);
    }

  private:
    ZelkSheet* m_sheet;
    QImage m_sharp;
    QImage m_blurred;
    qreal m_level = 0;
};

ZelkSheet* ZelkSheet::open(QWidget* content, QWidget* context, ZelkSheetConstraints constraints)
{
    auto* sheet = new ZelkSheet(content, context, constraints);
    sheet->ModalLayer::open();
    return sheet;
}

ZelkSheet::ZelkSheet(QWidget* content, QWidget* context, ZelkSheetConstraints constraints)
    : ModalLayer(context, true), m_content(content), m_constraints(constraints),
      m_backdrop(new Backdrop(this)), m_glass(new DeskGlass(kRadius)),
      m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("zelkSheet"));
    setAccessibleName(QStringLiteral("Fermer"));
    m_glass->setObjectName(QStringLiteral("zelkSheetPanel"));
    keepFocusRequest(content);
    m_glass->setChild(content);
    setPanel(m_glass);
    m_glass->setBackdropSource(m_backdrop);
    m_animation->setDuration(kDurationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // The page below takes the new theme's colours: what shows through the glass is taken again.
    ThemeFollow::track(this, [this](bool) { scheduleBackdrop(); });
}

int ZelkSheet::widthFor(std::optional<qreal> maxWidth)
{
    const qreal width = maxWidth && std::isfinite(*maxWidth) ? *maxWidth : 560;
    return int(std::clamp(width, 320.0, 760.0));
}

int ZelkSheet::heightCapFor(int windowHeight)
{
    return int(std::clamp(0.86 * windowHeight, 320.0, 900.0));
}

void ZelkSheet::placePanel()
{
    if (m_backdrop->geometry() != rect()) {
        m_backdrop->setGeometry(rect());
        scheduleBackdrop();
    }
    const int width = widthFor(m_constraints.maxWidth);
    const int cap = heightCapFor(height());
    int panelHeight = cap;
    const bool fullHeight = m_constraints.maxHeight && std::isfinite(*m_constraints.maxHeight);
    if (!fullHeight) {
        const int wanted =
            m_glass->hasHeightForWidth() ? m_glass->heightForWidth(width) : m_glass->sizeHint().height();
        panelHeight = std::min(std::max(wanted, m_glass->minimumSizeHint().height()), cap);
    }
    const QRect box((this->width() - width) / 2, (height() - panelHeight) / 2, width, panelHeight);
    if (box != m_glass->geometry())
        m_glass->setGeometry(box);
}

void ZelkSheet::refreshBackdrop()
{
    m_backdropDue = false;
    // The window as it shows next: the layouts it still owes are done first (one may ask for another).
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_backdrop->setSnapshot(snapshotBelow());
    m_glass->refreshBackdrop();
}

void ZelkSheet::scheduleBackdrop()
{
    // Once the window below has laid itself out again and taken its new look, not before.
    if (m_backdropDue || !isVisible())
        return;
    m_backdropDue = true;
    QTimer::singleShot(0, this, [this] {
        if (m_backdropDue && isVisible())
            refreshBackdrop();
    });
}

QImage ZelkSheet::panelSnapshot() const
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = m_glass->size() + QSize(2 * kShadowMargin, 2 * kShadowMargin);
    QImage shot(size * ratio, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::transparent);
    {
        // The glass's drop shadow: its effect is not part of a rendering of the panel alone.
        QPainter painter(&shot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(blackAt(AppTheme::isDark(this) ? 0.45 : 0.14));
        painter.drawRoundedRect(QRectF(QPointF(kShadowMargin, kShadowMargin + 18), m_glass->size()), kRadius,
                                kRadius);
    }
    shot = BackdropBlur::blurred(shot, 24);
    QPainter painter(&shot);
    m_glass->render(&painter, QPoint(kShadowMargin, kShadowMargin), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return shot;
}

void ZelkSheet::setProgress(qreal linear, bool opening)
{
    m_linear = linear;
    m_t = opening ? PageMotion::emphasizedCurve().valueForProgress(linear)
                  : reverseCurve().valueForProgress(linear);
    m_backdrop->setLevel(m_linear * m_t);
}

void ZelkSheet::animateIn()
{
    // The panel is drawn from a picture taken over the finished backdrop, so
    // that the live panel looks the same when it takes over; its glass shows
    // that backdrop too.
    m_backdrop->setLevel(1);
    m_glass->show();
    refreshBackdrop();
    m_panelShot = panelSnapshot();
    if (Motion::reduced()) {
        setProgress(1, true);
        return;
    }
    // The panel is hidden while it moves: the layer holds the keys meanwhile,
    // and gives the focus back to the page's control once it is shown.
    if (QWidget* focused = QApplication::focusWidget(); focused && m_glass->isAncestorOf(focused))
        m_pendingFocus = focused;
    setFocus(Qt::OtherFocusReason);
    m_glass->hide();
    setProgress(0, true);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toReal(), true); });
    connect(m_animation, &QVariantAnimation::finished, this, &ZelkSheet::finishEntrance);
    m_entering = true;
    m_animation->start();
}

void ZelkSheet::finishEntrance()
{
    m_entering = false;
    m_animation->disconnect(this);
    m_animation->stop();
    setProgress(1, true);
    m_panelShot = {};
    m_glass->show();
    if (m_pendingFocus && hasFocus())
        m_pendingFocus->setFocus(Qt::OtherFocusReason);
    m_pendingFocus = nullptr;
}

void ZelkSheet::keyPressEvent(QKeyEvent* event)
{
    // A key pressed while the sheet comes in is meant for the page: the
    // entrance ends at once and the key goes to the control that has the focus.
    if (m_entering && event->key() != Qt::Key_Escape) {
        finishEntrance();
        if (QWidget* target = QApplication::focusWidget(); target && target != this && isAncestorOf(target)) {
            QCoreApplication::sendEvent(target, event);
            return;
        }
    }
    ModalLayer::keyPressEvent(event);
}

void ZelkSheet::animateOut(std::function<void()> done)
{
    m_entering = false;
    m_pendingFocus = nullptr;
    m_animation->stop();
    m_animation->disconnect(this);
    if (Motion::reduced()) {
        hide();
        done();
        return;
    }
    const qreal from = m_linear;
    if (m_glass->isVisible()) {
        m_panelShot = panelSnapshot();
        m_glass->hide();
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(int(kDurationMs * from));
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toReal(), false); });
    connect(m_animation, &QVariantAnimation::finished, this, [this, done = std::move(done)] {
        hide();
        done();
    });
    m_animation->start();
}

void ZelkSheet::paintPanelShot(QPainter& painter) const
{
    if (m_panelShot.isNull() || m_glass->isVisible())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_linear * m_t);
    const QRectF box = m_glass->geometry();
    const qreal scale = 0.96 + 0.04 * m_t;
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());
    painter.drawImage(box.topLeft() - QPointF(kShadowMargin, kShadowMargin), m_panelShot);
    painter.restore();
}

QColor sheetSurface(const QWidget*, const QColor&)
{
    return Qt::transparent;
}
