// The assistant chat with a recap: the user's request and the month's recap
// card in its bubble (bars, changes, categories and facts), with their times.
#include "features/ask_zelk/widgets/message_bubble.h"
#include "features/ask_zelk/widgets/recap_card.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/kit/plain_scroll_area.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The test platform's clock.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0), QTimeZone("Indian/Antananarivo"));

// The figures agree with one another, so change them together. The four expense categories add up
// to the expense total: 182000 + 96500 + 84000 + 50000 = 412500. Net is income less expense,
// 850000 - 412500 = 437500, with the transfer left out. The daily average is 412500 / 14 days,
// about 29464. The last share is 13 so that the four reach 100, and that entry has no name, only
// the "other" mark.
QJsonObject recapData()
{
    // A typing error in this text raises nothing here: fromJson gives a null document, whose
    // object() is empty.
    return QJsonDocument::fromJson(R"({"v":1,"devise":"MGA","kind":"month",
        "title":{"fr":"Ton récap de mars","en":"Your March recap"},
        "subtitle":{"fr":"Du 1er au 14 mars 2026","en":"March 1 – 14, 2026"},
        "totals":{"expense":412500,"income":850000,"transfer":60000,"net":437500,"count":23},
        "previous":{"expense":380000,"income":850000,"transfer":90000},
        "compareLabel":{"fr":"par rapport à février","en":"compared with February"},
        "expenseCategories":[
            {"name":{"fr":"Alimentation","en":"Food"},"amount":182000,"share":44},
            {"name":{"fr":"Transport","en":"Transport"},"amount":96500,"share":23},
            {"name":{"fr":"Factures","en":"Bills"},"amount":84000,"share":20},
            {"amount":50000,"share":13,"other":true}],
        "incomeCategories":[{"name":{"fr":"Salaire","en":"Salary"},"amount":850000,"share":100}],
        "biggestExpense":{"amount":84000,"description":"Jirama","date":"2026-03-05T09:00:00Z"},
        "dailyAverage":29464})")
        .object();
}

// Ages count back from kNow, so the times are fixed: an age of 480 seconds gives 09:52. The text,
// type and data stay at their defaults for the caller to fill in.
ZelkMessage message(qint64 id, const QString& sender, qint64 ageSeconds)
{
    ZelkMessage m;
    m.id = id;
    m.senderId = sender;
    m.createdAt = kNow.addSecs(-ageSeconds);
    return m;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("chat-recap"),
    [](const ScreenshotVariant& v) -> QWidget* {
        // The bubbles in a scrolling column, as the chat's list holds them on the assistant's page.
        auto* list = new QWidget;
        QWidget* root = ScreenshotApp::inFrame(new PlainScrollArea(list), QStringLiteral("/"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(24, 16, 24, 16);
        column->setSpacing(0);
        ZelkMessage question = message(1, QStringLiteral("1"), 8 * 60);
        question.content =
            v.french ? QStringLiteral("Fais-moi le récap du mois") : QStringLiteral("Recap my month");
        ZelkMessage recap = message(2, QStringLiteral("zelk"), 20);
        recap.type = QStringLiteral("recap");
        recap.data = recapData();
        // The braces copy both messages, so each must be complete before this line. The order here
        // is also the order in which the check finds the bubbles.
        for (const ZelkMessage& m : {question, recap})
            column->addWidget(new MessageBubble(m, {}, {}));
        // Takes the spare height, which keeps the bubbles together at the top.
        column->addStretch(1);
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        const QList<MessageBubble*> bubbles = root->findChildren<MessageBubble*>();
        // Stops the check before the indexing below could run past the end of the list.
        ASSERT_EQ(bubbles.size(), 2);
        EXPECT_EQ(bubbles[0]->timeText(), QStringLiteral("8m"));
        // The recap is 20 seconds old, less than a minute, so it reads as words and not as a count
        // of minutes.
        EXPECT_EQ(bubbles[1]->timeText(),
                  v.french ? QStringLiteral("À l'instant") : QStringLiteral("Just now"));
        EXPECT_NE(bubbles[1]->findChild<RecapCard*>(), nullptr);
    });
