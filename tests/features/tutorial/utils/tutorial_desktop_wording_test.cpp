/*
 * Runs tutorialDesktopWording() over a table of sentences and compares each result whole, so the
 * words around a replaced verb must come through unchanged.
 */
#include "features/tutorial/utils/tutorial_desktop_wording.h"

#include <gtest/gtest.h>

TEST(TutorialDesktopWording, TapWordingReadsAsClicks)
{
    // The first letter keeps its case. A pronoun tied to the verb changes the whole phrase:
    // "touchez-les" becomes "cliquez dessus", without "sur". Before a noun "sur" is added, but not
    // before "pour". The straight and the curly apostrophe are both kept as typed. In English only
    // the whole words change, so "Taps", "Tap_x" and the all-capital "TAP" are left alone.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("Touchez la carte pour réserver et voir l'analyse."),
         QStringLiteral("Cliquez sur la carte pour réserver et voir l'analyse.")},
        {QStringLiteral("Vos wallets : touchez-les pour voir."),
         QStringLiteral("Vos wallets : cliquez dessus pour voir.")},
        {QStringLiteral("Touchez-en une pour l'ouvrir"),
         QStringLiteral("Cliquez sur l'une d'elles pour l'ouvrir")},
        {QStringLiteral("touchez-en un"), QStringLiteral("cliquez sur l'un d'eux")},
        {QStringLiteral("Touchez-le"), QStringLiteral("Cliquez dessus")},
        {QStringLiteral("puis touchez « Ajouter »"), QStringLiteral("puis cliquez sur « Ajouter »")},
        {QStringLiteral("touchez l\u2019icône"), QStringLiteral("cliquez sur l\u2019icône")},
        {QStringLiteral("Touchez pour changer"), QStringLiteral("Cliquez pour changer")},
        {QStringLiteral("Appuyez sur + et appuyez sur OK"),
         QStringLiteral("Cliquez sur + et cliquez sur OK")},
        {QStringLiteral("Tap to change month"), QStringLiteral("Click to change month")},
        {QStringLiteral("Tapping a row, then tap it."), QStringLiteral("Clicking a row, then click it.")},
        {QStringLiteral("Taps, tape, Tap_x and TAP stay"), QStringLiteral("Taps, tape, Tap_x and TAP stay")},
        {QStringLiteral("Retouchez la photo"), QStringLiteral("Recliquez la photo")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tutorialDesktopWording(c.in), c.out) << c.in.toStdString();
}
