/*
 * Draws a push button by hand and keeps its callback, enabled state and cursor in step. The
 * callback decides whether the button is enabled: setOnPressed() derives both state and cursor
 * from it, and the colours used in painting follow from that state. setDeskButtonBusy() builds on
 * this by swapping label and callback for a spinner, and needs a second call with busy false to
 * bring them back.
 */
#include "ui/kit/desk_button.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/progress_spinner.h"

#include <QPainter>

namespace {
constexpr int kHeight = 32;
constexpr int kPaddingX = 12;
constexpr int kIconSize = 16;
constexpr int kIconGap = 8;
constexpr qreal kRadius = 12;
} // namespace

DeskButton::DeskButton(Spec spec, QWidget* parent) : QAbstractButton(parent), m_spec(std::move(spec))
{
    DeskFocusRing::setRadius(this, kRadius);
    DeskKeyboard::markDestructive(this, m_spec.danger);
    setObjectName(QStringLiteral("deskButton"));
    // Reached with the Tab key only; a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(AppFonts::text(13, m_spec.primary ? 600 : 500));
    setText(m_spec.label);
    setOnPressed(m_spec.onPressed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Runs a copy, because the callback may itself call setOnPressed(), as setDeskButtonBusy()
        // does, and so replace the function while it is running.
        if (const std::function<void()> onPressed = m_spec.onPressed)
            onPressed();
    });
}

void DeskButton::setOnPressed(std::function<void()> onPressed)
{
    m_spec.onPressed = std::move(onPressed);
    // The state is set before the cursor, which reads it back through isEnabled().
    setEnabled(bool(m_spec.onPressed));
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DeskButton::setLabel(const QString& label)
{
    m_spec.label = label;
    setText(label);
    // The size hint depends on the text, so layouts have to ask for it again.
    updateGeometry();
}

QColor DeskButton::fillColor() const
{
    const bool dark = AppTheme::isDark(this);
    // Buttons that are not primary keep this opaque fill when disabled; only their label fades.
    if (!m_spec.primary)
        return dark ? QColor(0xFF262626) : QColor(Qt::white);
    if (!isEnabled())
        return withOpacity(DeskPalette::text(dark), 0.12);
    return m_spec.danger ? DeskPalette::dangerFill() : DeskPalette::accent();
}

QColor DeskButton::labelColor() const
{
    const bool dark = AppTheme::isDark(this);
    if (!isEnabled())
        return withOpacity(DeskPalette::text(dark), 0.38);
    if (m_spec.primary)
        return Qt::white;
    return m_spec.danger ? DeskPalette::danger(dark) : DeskPalette::text(dark);
}

QSize DeskButton::sizeHint() const
{
    // A 40 px label gives 24 + 40 = 64 px, and 88 px with an icon and its gap.
    int width = 2 * kPaddingX + fontMetrics().horizontalAdvance(text());
    if (!m_spec.icon.isEmpty())
        width += kIconSize + kIconGap;
    return {width, kHeight};
}

QSize DeskButton::minimumSizeHint() const
{
    return sizeHint();
}

void DeskButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DeskButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DeskButton::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QColor border = m_spec.primary ? QColor() : DeskPalette::hairline(dark);
    DeskDecoration{fillColor(), border, kRadius}.paint(painter, box);
    const QColor label = labelColor();
    // Pressing outranks hovering, and a disabled button shows neither.
    if (isEnabled() && (m_hovered || isDown())) {
        // The ink of the label's colour over the fill.
        DeskDecoration{withOpacity(label, isDown() ? 0.12 : 0.08), QColor(), kRadius}.paint(painter, box);
    }
    // Icon and label are centred as one group when the button is wider than its hint. With an
    // icon, a 40 px label and a width of 100, the content is 64 px wide, so the icon starts at 18
    // and the label at 42.
    const int contentWidth = sizeHint().width() - 2 * kPaddingX;
    qreal x = (width() - contentWidth) / 2.0;
    if (!m_spec.icon.isEmpty()) {
        MaterialIcons::paint(painter, QRectF(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize),
                             m_spec.icon, label, kIconSize);
        x += kIconSize + kIconGap;
    }
    painter.setFont(font());
    painter.setPen(label);
    painter.drawText(QRectF(x, 0, width() - x - kPaddingX / 2.0, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

void setDeskButtonBusy(DeskButton* button, bool busy, const QString& label, std::function<void()> onPressed)
{
    auto* spinner = button->findChild<ProgressSpinner*>(QStringLiteral("busySpinner"));
    // The label is emptied below, which shrinks the size hint; holding the present width keeps the
    // button and its neighbours from jumping.
    if (busy)
        button->setMinimumWidth(button->width());
    if (busy && !spinner) {
        // Made before the callback is taken away, so it gets the label colour of the state the
        // button still has. Later calls find it by its object name and reuse it.
        spinner = new ProgressSpinner(16, button->labelColor(), 2, button);
        spinner->setObjectName(QStringLiteral("busySpinner"));
    }
    if (spinner) {
        spinner->move((button->width() - spinner->width()) / 2, (button->height() - spinner->height()) / 2);
        spinner->setVisible(busy);
    }
    button->setLabel(busy ? QString() : label);
    // While busy, the label and callback passed in are dropped, so the call that ends it must pass
    // both again.
    button->setOnPressed(busy ? std::function<void()>() : std::move(onPressed));
}
