/*
 * Checks the button that reads a six-digit code from the clipboard and hands it to a callback, or
 * shows a snack bar when there is none. Each test puts text on the clipboard, clicks, then looks
 * at the codes received and the message on display.
 */
#include "support/platform_doubles.h"
#include "ui/widgets/paste_code_button.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The callback appends to codes through a captured pointer, so a Screen must stay where it was
// built. The window owns the button through its layout.
struct Screen {
    explicit Screen(bool enabled)
    {
        auto* layout = new QVBoxLayout(&window);
        button = new PasteCodeButton([this](const QString& code) { codes << code; }, enabled);
        layout->addWidget(button);
        window.resize(480, 320);
        window.show();
    }
    QWidget window;
    PasteCodeButton* button;
    QStringList codes;
};

QString snackText(const QWidget& window)
{
    const ZelkSnackBar* bar = ZelkSnackBar::current(&window);
    return bar ? bar->text() : QString();
}
} // namespace

TEST(PasteCodeButton, HandsTheClipboardsCodeOrSaysThereIsNone)
{
    QLocale::setDefault(QLocale(QLocale::French));
    Screen screen(true);
    EXPECT_EQ(screen.button->text(), "Coller le code");

    // The code is found within a sentence, and the space between its two groups of three is
    // removed: "123 456." gives "123456".
    QGuiApplication::clipboard()->setText(QStringLiteral("Votre code : 123 456."));
    QTest::mouseClick(screen.button, Qt::LeftButton);
    EXPECT_EQ(screen.codes, QStringList{"123456"});
    EXPECT_EQ(snackText(screen.window), "");

    // Six digits split in pairs are not taken for a code, and an empty clipboard gets the same
    // message. The count of 1 is the code from the first click.
    for (const QString& text : {QStringLiteral("12 34 56"), QString()}) {
        QGuiApplication::clipboard()->setText(text);
        QTest::mouseClick(screen.button, Qt::LeftButton);
        EXPECT_EQ(screen.codes.size(), 1);
        EXPECT_EQ(snackText(screen.window),
                  "Aucun code à 6 chiffres copié. Copiez le code reçu, puis réessayez.");
    }

    QLocale::setDefault(QLocale(QLocale::English));
    // Changing the default locale does not tell widgets anything, so the event is sent by hand for
    // the button to renew its text.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(screen.button, &change);
    EXPECT_EQ(screen.button->text(), "Paste code");
}

TEST(PasteCodeButton, DisabledDoesNotReact)
{
    Screen screen(false);
    // A valid code is on the clipboard, so an empty list can only come from the button being
    // disabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("654321"));
    QTest::mouseClick(screen.button, Qt::LeftButton);
    EXPECT_TRUE(screen.codes.isEmpty());
    EXPECT_FALSE(screen.button->isEnabled());
}
