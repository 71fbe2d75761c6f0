/*
 * Paints a filled button whose state comes from two fields, the callback and the loading flag,
 * which `set` replaces together. The same call derives the enabled state, the cursor and the
 * spinner from them, and painting reads the fields again. Until `set` has run there is no
 * callback, so the button paints as disabled.
 */
#include "features/guided_setup/widgets/setup_primary_button.h"

#include "features/guided_setup/widgets/setup_colors.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/color_opacity.h"
#include "ui/widgets/progress_spinner.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

SetupPrimaryButton::SetupPrimaryButton(QSize minimum, qreal fontSize, qreal radius, QWidget* parent)
    : QAbstractButton(parent), m_minimum(minimum), m_fontSize(fontSize), m_radius(radius),
      m_spinner(new ProgressSpinner(18, Qt::white, 2, this))
{
    setCursor(Qt::PointingHandCursor);
    DeskFocusRing::setRadius(this, radius);
    setFont(AppFonts::text(fontSize, 600));
    m_spinner->hide();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isActive()) {
            // The callback may call `set` and so replace m_onPressed while it runs; the local copy
            // keeps the running function and its captures alive.
            const auto onPressed = m_onPressed;
            onPressed();
        }
    });
}

void SetupPrimaryButton::set(const QString& label, std::function<void()> onPressed, bool loading)
{
    setText(label);
    m_onPressed = std::move(onPressed);
    m_loading = loading;
    m_spinner->setVisible(loading);
    setEnabled(isActive());
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
}

QSize SetupPrimaryButton::sizeHint() const
{
    // 36 leaves 18 px on each side of the label: a 100 px text asks for 136 px, or for the minimum
    // width if that is larger.
    const int width = QFontMetrics(font()).horizontalAdvance(text()) + 36;
    return {std::max(width, m_minimum.width()), m_minimum.height()};
}

void SetupPrimaryButton::resizeEvent(QResizeEvent*)
{
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void SetupPrimaryButton::paintEvent(QPaintEvent*)
{
    const SetupColors colors = SetupColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    QColor fill = SetupColors::accent();
    QColor label = Qt::white;
    // Loading is tested first, so a busy button keeps the dimmed accent even without a callback.
    if (m_loading) {
        fill = withOpacity(fill, 0.75);
    } else if (!m_onPressed) {
        fill = colors.border();
        label = colors.secondary();
    } else if (isDown()) {
        fill = fill.darker(115);
    }
    painter.fillPath(path, fill);
    if (m_loading)
        return;
    painter.setPen(label);
    painter.setFont(font());
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 24));
}
