/*
 * Shows a bundled flag, or a plate with the code when there is none. The choice falls once, in the
 * constructor; paintEvent() only tests whether the stored image is null.
 */
#include "ui/widgets/country_flag_icon.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

// The flag is looked up from m_code, so m_code must stay declared before m_flag.
CountryFlagIcon::CountryFlagIcon(const QString& countryCode, int width, QWidget* parent)
    : QWidget(parent), m_code(normalize(countryCode)), m_flag(flagFor(m_code))
{
    setFixedSize(width, qRound(width * 0.75));
    setAccessibleName(m_code);
}

QString CountryFlagIcon::normalize(const QString& code)
{
    return code.trimmed().toUpper();
}

QImage CountryFlagIcon::flagFor(const QString& code)
{
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Z]{2}$"));
    // The test is case-sensitive: "FR" is looked up, while "fr" or "FRA" gives a null image.
    if (!twoLetters.match(code).hasMatch())
        return {};
    return QImage(QStringLiteral(":/assets/flags/%1.png").arg(code));
}

void CountryFlagIcon::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    if (!m_flag.isNull()) {
        painter.setClipPath(shape);
        painter.drawImage(QRectF(rect()), m_flag);
        painter.setClipping(false);
        painter.setPen(QPen(dark ? QColor(0xFF1F1F1F) : QColor(0xFFE0E0E0), 0.8));
        // The 0.8 pen is centred on its path; insetting by half of it, 0.4, keeps the stroke
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 4, 4);
        return;
    }
    painter.fillPath(shape, dark ? QColor(0xFF111111) : QColor(0xFFEEEEEE));
    painter.setFont(AppFonts::text(0.32 * width(), 700));
    painter.setPen(dark ? QColor(0xFF9CA3AF) : QColor(0xFF6B7280));
    painter.drawText(rect(), Qt::AlignCenter, m_code);
}
