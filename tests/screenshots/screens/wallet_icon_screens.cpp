// The generic wallet glyphs as the wallet icons draw them when a type has no
// packaged or server logo, at the sizes the lists and cards use.
#include "screenshots/screenshot_registry.h"
#include "ui/widgets/remote_wallet_logo.h"
#include "ui/widgets/wallet_glyph.h"
#include "ui/widgets/wallet_icon.h"

#include <QGridLayout>
#include <QLabel>
#include <gtest/gtest.h>

namespace {
// The empty string stands for a wallet with no type. The check lists its expected glyphs in this
// order, one per key, so a key added or moved here means a change there and in its count of icons.
const char* const kKeys[] = {"", "wallet", "savings", "credit_card", "money", "bank", "cash", "piggy_bank"};

std::optional<QString> iconKeyOf(const char* key)
{
    // An empty key becomes nullopt, so the icon is asked for no key at all rather than for a key
    // with no letters.
    return *key ? std::optional(QString::fromLatin1(key)) : std::nullopt;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("wallet-icons"),
    [](const ScreenshotVariant& v) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(48, 48, 48, 48);
        grid->setSpacing(24);
        int column = 0;
        for (const char* key : kKeys) {
            int row = 0;
            for (const qreal size : {20.0, 32.0, 48.0})
                grid->addWidget(new WalletIcon(iconKeyOf(key), size, QColor(0xFF0A66C2)), row++, column,
                                Qt::AlignCenter);
            auto* label =
                new QLabel(*key ? QString::fromLatin1(key).replace(u'_', u' ')
                                : (v.french ? QStringLiteral("sans type") : QStringLiteral("no type")));
            // The label lands in row 3, under the three sizes, and only then does the column move
            // on.
            grid->addWidget(label, row, column++, Qt::AlignCenter);
        }
        // Rows 0 to 3 are filled; the empty row 4 takes the spare height and keeps the grid at the
        // top.
        grid->setRowStretch(4, 1);
        return page;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        const QList<WalletIcon*> icons = root->findChildren<WalletIcon*>();
        // Eight keys at three sizes.
        ASSERT_EQ(icons.size(), 24);
        for (const WalletIcon* icon : icons) {
            ASSERT_NE(icon->remoteLogo(), nullptr);
            EXPECT_FALSE(icon->remoteLogo()->showsLogo());
        }
        QStringList glyphs;
        // Only the largest size is read, which leaves one glyph per key, in the order the icons
        // were added.
        for (const WalletGlyph* glyph : root->findChildren<WalletGlyph*>())
            if (glyph->width() == 48)
                glyphs << glyph->glyphName();
        EXPECT_EQ(glyphs,
                  (QStringList{"account_balance_wallet", "account_balance_wallet", "savings", "credit_card",
                               "attach_money", "account_balance", "payments", "savings"}));
    });
