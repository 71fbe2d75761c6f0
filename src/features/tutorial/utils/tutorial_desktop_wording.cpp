/*
 * Rewrites touch verbs as click verbs through a series of replacements on one copy of the text.
 * They run from the most specific to the most general, and each works on the result of the one
 * before, so their order matters.
 */
#include "features/tutorial/utils/tutorial_desktop_wording.h"

#include <QRegularExpression>
#include <utility>

namespace {
// Longer phrases first: "Touchez-en une" before "Touchez-en un", "Touchez-les" before "Touchez-le".
constexpr std::pair<const char16_t*, const char16_t*> kPronounPhrases[] = {
    {u"Touchez-en une", u"Cliquez sur l'une d'elles"},
    {u"touchez-en une", u"cliquez sur l'une d'elles"},
    {u"Touchez-en un", u"Cliquez sur l'un d'eux"},
    {u"touchez-en un", u"cliquez sur l'un d'eux"},
    {u"Touchez-les", u"Cliquez dessus"},
    {u"touchez-les", u"cliquez dessus"},
    {u"Touchez-le", u"Cliquez dessus"},
    {u"touchez-le", u"cliquez dessus"},
    {u"Touchez-la", u"Cliquez dessus"},
    {u"touchez-la", u"cliquez dessus"},
};
} // namespace

QString tutorialDesktopWording(const QString& text)
{
    QString out = text;
    for (const auto& [phrase, replacement] : kPronounPhrases)
        out.replace(QString::fromUtf16(phrase), QString::fromUtf16(replacement));

    // "Touchez la carte" → "Cliquez sur la carte": a complement that names the thing touched.
    static const QString kObjectStart =
        QStringLiteral("(?=un|une|le|la|les|l'|l\u2019|ce|cette|ces|votre|vos|son|sa|ses|\u00AB)");
    // The lookahead checks the start of the object without consuming it, so only the verb and its
    // space are replaced. The lookbehind refuses a letter, digit or underscore before the verb.
    static const QRegularExpression touchUpper(QStringLiteral("(?<![\\p{L}\\p{N}_])Touchez ") + kObjectStart);
    static const QRegularExpression touchLower(QStringLiteral("(?<![\\p{L}\\p{N}_])touchez ") + kObjectStart);
    out.replace(touchUpper, QStringLiteral("Cliquez sur "));
    out.replace(touchLower, QStringLiteral("cliquez sur "));

    // Catches what remains, such as "Touchez pour continuer", which takes no "sur". Run earlier,
    // it would turn "Touchez la carte" into "Cliquez la carte" and "Touchez-les" into
    // "Cliquez-les".
    out.replace(QStringLiteral("Touchez"), QStringLiteral("Cliquez"));
    out.replace(QStringLiteral("touchez"), QStringLiteral("cliquez"));
    out.replace(QStringLiteral("Appuyez sur"), QStringLiteral("Cliquez sur"));
    out.replace(QStringLiteral("appuyez sur"), QStringLiteral("cliquez sur"));
    // Needs its own rule, as the whole-word "Tap" below does not match "Tapping".
    out.replace(QStringLiteral("Tapping"), QStringLiteral("Clicking"));
    out.replace(QStringLiteral("tapping"), QStringLiteral("clicking"));

    // Whole words only: "Tapez" and "étape" stay as they are.
    static const QRegularExpression tapUpper(QStringLiteral("(?<![A-Za-z0-9_])Tap(?![A-Za-z0-9_])"));
    static const QRegularExpression tapLower(QStringLiteral("(?<![A-Za-z0-9_])tap(?![A-Za-z0-9_])"));
    out.replace(tapUpper, QStringLiteral("Click"));
    out.replace(tapLower, QStringLiteral("click"));
    return out;
}
