/*
 * Draws a grid of four rows by three columns and turns clicks and key presses into calls of two
 * callbacks, one for digits and one for backspace. Painting and hit testing both go through
 * keyText() and cellRect(), so what is drawn and what reacts stay in step. The keypad holds no
 * typed code; it only reports single keys. Key presses need the focus, which the widget takes each
 * time it is shown.
 */
#include "features/security/widgets/numeric_keypad.h"

#include "ui/kit/desk_tone.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {
// 60 plus a margin of 8 on both sides makes 76, so the whole pad is 228 by 304.
constexpr int kCell = NumericKeypad::kKeySize + 2 * NumericKeypad::kKeyMargin;
const QString kBackspace = QStringLiteral("backspace");

// Row by row; an empty text is the blank cell.
const QString& keyText(int row, int column)
{
    static const QString keys[4][3] = {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                       {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                                       {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
                                       {QString(), QStringLiteral("0"), kBackspace}};
    return keys[row][column];
}
} // namespace

NumericKeypad::NumericKeypad(std::function<void(const QString&)> onDigit, std::function<void()> onBackspace,
                             QWidget* parent)
    : QWidget(parent), m_onDigit(std::move(onDigit)), m_onBackspace(std::move(onBackspace))
{
    setObjectName(QStringLiteral("numericKeypad"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

const QHash<int, QString>& NumericKeypad::digitKeys()
{
    // Qt reports the keypad's digits with the same key codes and a modifier, so
    // the ten codes cover both rows.
    static const QHash<int, QString> keys = [] {
        QHash<int, QString> map;
        // Relies on Key_0 to Key_9 being consecutive codes: Key_0 + 7 is Key_7 and maps to "7".
        for (int digit = 0; digit <= 9; ++digit)
            map.insert(Qt::Key_0 + digit, QString::number(digit));
        return map;
    }();
    return keys;
}

void NumericKeypad::setKeysEnabled(bool enabled)
{
    m_enabled = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize NumericKeypad::sizeHint() const
{
    return {3 * kCell, 4 * kCell};
}

QRect NumericKeypad::cellRect(int row, int column) const
{
    // Centres the grid if the widget is wider than three cells; at the fixed size this is 0, and
    // the key "6" (row 1, column 2) starts at x 160, y 84.
    const int left = (width() - 3 * kCell) / 2;
    return {left + column * kCell + kKeyMargin, row * kCell + kKeyMargin, kKeySize, kKeySize};
}

QPoint NumericKeypad::keyCentre(const QString& key) const
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            if (keyText(row, column) == key)
                return cellRect(row, column).center();
    // An unknown key gives the point (0, 0), which lies outside every round key.
    return {};
}

QString NumericKeypad::keyAt(const QPoint& point) const
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect cell = cellRect(row, column);
            const QPointF offset = QPointF(point) - QRectF(cell).center();
            // Compares squared distances to avoid a root: the radius is 30, so the limit is 900. A
            // point 20 right and 20 down of the centre gives 800 and hits; 25 and 25 gives 1250
            // and misses, though it is inside the square cell.
            if (offset.x() * offset.x() + offset.y() * offset.y() <= kKeySize * kKeySize / 4.0)
                return keyText(row, column);
        }
    }
    // The same empty text as for the blank cell, so the caller treats both as no key.
    return {};
}

void NumericKeypad::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(AppFonts::text(22, 500));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QString& key = keyText(row, column);
            const QRect cell = cellRect(row, column);
            if (key == kBackspace) {
                // Backspace is an icon without a disc, yet its click area is as round and large as
                // a digit's.
                MaterialIcons::paint(p, cell, QStringLiteral("backspace"), DeskTone::muted(dark), 20);
            } else if (!key.isEmpty()) {
                p.setPen(Qt::NoPen);
                p.setBrush(dark ? whiteAt(0.08) : blackAt(0.05));
                p.drawEllipse(cell);
                p.setPen(DeskTone::text(dark));
                p.drawText(cell, Qt::AlignCenter, key);
            }
        }
    }
}

void NumericKeypad::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_enabled)
        return;
    // The key under the pointer at release counts.
    const QString key = keyAt(event->position().toPoint());
    if (key == kBackspace) {
        if (m_onBackspace)
            m_onBackspace();
    } else if (!key.isEmpty() && m_onDigit) {
        m_onDigit(key);
    }
}

void NumericKeypad::keyPressEvent(QKeyEvent* event)
{
    if (!m_enabled) {
        // An ignored key event travels on to the parent widget, so shortcuts there keep working.
        event->ignore();
        return;
    }
    if (const auto digit = digitKeys().constFind(event->key()); digit != digitKeys().cend()) {
        if (m_onDigit)
            m_onDigit(*digit);
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (m_onBackspace)
            m_onBackspace();
        return;
    }
    event->ignore();
}

void NumericKeypad::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is requested once control is back in the event loop, after the show has been handled.
    // By then the keypad may have been hidden again, hence the check.
    QTimer::singleShot(0, this, [self = QPointer<NumericKeypad>(this)] {
        if (self && self->isVisible())
            self->setFocus(Qt::OtherFocusReason);
    });
}
