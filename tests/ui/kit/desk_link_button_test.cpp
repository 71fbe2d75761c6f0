// The icon-and-text link: a clear gap between the icon and the label, the
// whole label inside the button at its own size, and clicks as a button.
#include "ui/kit/desk_link_button.h"
#include "ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(DeskLinkButton, KeepsAGapBetweenIconAndLabelAndShowsTheWholeLabel)
{
    const struct {
        const char* label;
        const char* icon;
    } cases[] = {
        {"Afficher les mots de passe", "visibility"}, {"Coller le code", "content_paste"}, {"Retry", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DeskLinkButton link(QString::fromUtf8(c.label), QString::fromLatin1(c.icon));
        link.resize(link.sizeHint());
        link.show();
        const QRect label = link.labelRect();
        const int textWidth = QFontMetrics(AppFonts::text(14, 600)).horizontalAdvance(link.text());
        EXPECT_GE(label.width(), textWidth);
        EXPECT_TRUE(link.rect().contains(label));
        if (*c.icon) {
            EXPECT_GE(label.left() - (link.iconRect().right() + 1), DeskLinkButton::kGap);
            EXPECT_TRUE(link.rect().contains(link.iconRect()));
        } else {
            EXPECT_TRUE(link.iconRect().isNull());
        }
        QSignalSpy clicked(&link, &QAbstractButton::clicked);
        QTest::mouseClick(&link, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 1);
    }
}
