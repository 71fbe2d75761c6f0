/*
 * Paints the round logo of a how-did-you-hear code and decides on which platforms a code is
 * listed. glyphFor() turns the code into a text, a font choice and a colour, trying the brand
 * glyphs first, then the named Material icons, then the globe. paintEvent() asks it afresh at
 * every paint, so no glyph or colour is stored that a theme switch could leave stale.
 */
#include "features/auth/widgets/hear_about_logo.h"

#include "ui/kit/desktop_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>

namespace {
struct Brand {
    char32_t codePoint;
    QRgb color;
};

// The brands by name, at their code points in the packaged font.
const QHash<QString, Brand>& brands()
{
    static const QHash<QString, Brand> table{
        {QStringLiteral("facebook"), {0xF09A, 0xFF1877F2}},
        {QStringLiteral("instagram"), {0xF16D, 0xFFE4405F}},
        {QStringLiteral("whatsapp"), {0xF232, 0xFF25D366}},
        {QStringLiteral("linkedin"), {0xF0E1, 0xFF0A66C2}},
        {QStringLiteral("youtube"), {0xF167, 0xFFFF0000}},
        {QStringLiteral("app_store"), {0xF179, 0xFF0D96F6}},
        {QStringLiteral("search"), {0xF1A0, 0xFF4285F4}},
    };
    return table;
}

// The packaged Font Awesome family, loaded once; empty when it is not installed.
QString brandFamily()
{
    // Runs at the first call, which needs the application object to exist because QFontDatabase
    // does. The result is kept for the life of the process, a failed load included: a font
    // installed later shows only after a restart.
    static const QString family = [] {
        const QString name = QStringLiteral("FontAwesome");
        if (!QFontDatabase::hasFamily(name))
            QFontDatabase::addApplicationFont(
                QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"));
        return QFontDatabase::hasFamily(name) ? name : QString();
    }();
    return family;
}

QFont brandFont(qreal pixelSize)
{
    QFont font(brandFamily());
    // Qt refuses pixel sizes of zero or less. A logo of size 1 asks for 0.48, which rounds to 0
    // and is raised to 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    // Without this Qt may take a missing glyph from another family, and a private-use code point
    // could then show some unrelated sign.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool brandFontHas(char32_t codePoint)
{
    // The empty family is ruled out first, since a QFont without a family resolves to a default
    // font and the test would then ask the wrong one. The size 20 serves only this test.
    return !brandFamily().isEmpty() && QFontMetrics(brandFont(20)).inFontUcs4(codePoint);
}
} // namespace

bool hearAboutShownOn(const std::optional<QString>& code, const QString& platform)
{
    const bool apple = platform == u"ios" || platform == u"macos";
    // An empty optional equals no string, so an option without a code passes both tests and is
    // listed everywhere.
    if (code == QStringLiteral("play_store"))
        return !apple;
    if (code == QStringLiteral("app_store"))
        return apple;
    return true;
}

HearAboutLogo::Glyph HearAboutLogo::glyphFor(const std::optional<QString>& code, bool dark)
{
    const QColor primary = AppTheme::theme(dark).colorScheme.primary;
    const QString name = code.value_or(QString());
    // Kept out of the table because its colour depends on the theme: white on dark, black on
    // light. If the font lacks the glyph, no later name matches and the globe is used.
    if (name == u"tiktok" && brandFontHas(0xE07B))
        return {QString::fromUcs4(U"\U0000E07B", 1), true, dark ? QColor(Qt::white) : QColor(Qt::black)};
    // Both conditions must hold. A known brand without a glyph in the font falls through to the
    // globe in the theme's primary colour, not in the brand's.
    if (const auto found = brands().constFind(name);
        found != brands().cend() && brandFontHas(found->codePoint))
        return {QString::fromUcs4(&found->codePoint, 1), true, QColor::fromRgba(found->color)};
    if (name == u"friends_family")
        return {MaterialIcons::glyph(QStringLiteral("people")), false, primary};
    if (name == u"press")
        return {MaterialIcons::glyph(QStringLiteral("newspaper")), false, primary};
    if (name == u"referral")
        return {MaterialIcons::glyph(QStringLiteral("card_giftcard")), false, primary};
    if (name == u"other")
        return {MaterialIcons::glyph(QStringLiteral("more_horiz")), false,
                dark ? QColor(0xFF9CA3AF) : QColor(0xFF6B7280)};
    return {MaterialIcons::glyph(QStringLiteral("public")), false, primary};
}

HearAboutLogo::HearAboutLogo(std::optional<QString> code, int size, QWidget* parent)
    : QWidget(parent), m_code(std::move(code)), m_size(size)
{
    setObjectName(QStringLiteral("hearAboutLogo"));
    setFixedSize(size, size);
}

void HearAboutLogo::paintEvent(QPaintEvent*)
{
    // On the blue of the entry screens a tint alone leaves a blue glyph on blue: the logo sits on
    // a white plate there, in its light colours.
    const bool plate = DesktopLayout::isEntry(this);
    const bool dark = AppTheme::isDark(this) && !plate;
    const Glyph glyph = glyphFor(m_code, dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (plate) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(0, 0, m_size, m_size));
    }
    // Painted over the plate, so on the blue surface the tint mixes with white instead of with the
    // blue.
    painter.setBrush(withOpacity(glyph.color, dark ? 0.18 : 0.10));
    painter.drawEllipse(QRectF(0, 0, m_size, m_size));
    const qreal glyphSize = 0.48 * m_size;
    // The text is a code point of one particular font, so the font has to follow the brand flag.
    // For a 40 px logo the size is 19.2, which brandFont() rounds to 19.
    painter.setFont(glyph.brand ? brandFont(glyphSize) : MaterialIcons::font(glyphSize));
    painter.setPen(glyph.color);
    painter.drawText(QRectF(0, 0, m_size, m_size), Qt::AlignCenter, glyph.text);
}
