// A rebuilt page body: the old content leaves the tree at once (nothing finds
// it any more) but is deleted only on a later turn of the event loop, so that
// a click that asked for the rebuild can finish in its own handler.
#include "ui/kit/desk_body.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(DeskBody, RebuildDropsTheOldContentFromTheTreeAtOnceAndDeletesItLater)
{
    DeskBody body;
    QPointer<QLabel> first;
    body.rebuild([&](QVBoxLayout* column) { column->addWidget(first = new QLabel(QStringLiteral("un"))); });
    EXPECT_EQ(body.findChildren<QLabel*>(), QList<QLabel*>{first});

    body.rebuild([](QVBoxLayout* column) {
        column->addWidget(new QLabel(QStringLiteral("deux")));
        column->addWidget(new QLabel(QStringLiteral("trois")));
    });
    QStringList texts;
    for (const QLabel* label : body.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_EQ(texts, QStringList({"deux", "trois"}));
    ASSERT_TRUE(first); // still there for the handler that asked for the rebuild
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}
