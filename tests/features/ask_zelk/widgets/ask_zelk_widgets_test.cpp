// The pieces of the assistant chat that need no server: addresses in the
// user's text, which links may be opened, the Markdown view's limits, the
// recap card's figures, the recap menu's month picker and ranges, and the
// time under a bubble.
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/ask_zelk/utils/chat_links.h"
#include "features/ask_zelk/widgets/chat_markdown_view.h"
#include "features/ask_zelk/widgets/message_bubble.h"
#include "features/ask_zelk/widgets/recap_card.h"
#include "features/ask_zelk/widgets/recap_menu.h"
#include "support/platform_doubles.h"
#include "ui/kit/desk_label.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Gathers the full text() of every DeskLabel at any depth under root, hidden labels included,
// because findChildren searches recursively and ignores visibility. Since text() is read rather
// than shownText(), a label cut for lack of room still matches by its whole text. The root itself
// is not looked at.
QStringList labels(const QWidget* root)
{
    QStringList texts;
    for (const DeskLabel* label : root->findChildren<DeskLabel*>())
        texts << label->text();
    return texts;
}

// Text that does not parse, or that holds an array, gives an empty object without any error here.
// A typo in a JSON literal therefore shows up only in the checks that use the object.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

class AskZelkWidgets : public testing::Test {
  protected:
    // Each test gets its own container, so a provider value set in one test, such as the hidden
    // amounts, does not reach the next. Widgets local to a test body are destroyed before TearDown
    // takes the container away.
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }
    // Installed while the fixture is constructed, so it is in place before SetUp and before any
    // widget exists. Tests read from it what was opened and set its clock.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(AskZelkWidgets, AddressesInTheUserTextBecomeLinks)
{
    // The flag marks a part that is an address. The expected parts joined in order give the typed
    // text back, blanks and punctuation included. The full stop in the first case belongs to the
    // address, while the closing bracket in the third ends it.
    struct Case {
        QString text;
        QList<ChatTextPart> parts;
    };
    const Case cases[] = {
        {"Voir https://zelk.app/aide.", {{"Voir ", false}, {"https://zelk.app/aide.", true}}},
        {"HTTPS://ZELK.APP ok", {{"HTTPS://ZELK.APP", true}, {" ok", false}}},
        {"(http://a.b/c) fin", {{"(", false}, {"http://a.b/c", true}, {") fin", false}}},
        {"aucune adresse ici", {{"aucune adresse ici", false}}},
        {"javascript:alert(1) ftp://x.y", {{"javascript:alert(1) ftp://x.y", false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitChatText(c.text), c.parts) << c.text.toStdString();
    // What the user typed is never read as markup.
    const QString html = chatTextHtml(splitChatText("<b>gras</b> https://a.b/?q=\"x\""), "#fff");
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_TRUE(html.contains("&lt;b&gt;gras&lt;/b&gt;"));
    // A bare quote inside the address could end the attribute that holds it, so it has to come out
    // escaped as well as the angle brackets.
    EXPECT_FALSE(html.contains("q=\"x\""));
}

TEST_F(AskZelkWidgets, OnlyWebAndMailLinksAreOpened)
{
    ChatMarkdownView view("[site](https://zelk.app) [mail](mailto:aide@zelk.app) [js](javascript:alert(1)) "
                          "[fichier](file:///etc/passwd) [prog](zelk-run:rm) [vide]()");
    // The targets are read back from the view and sent through the same activateLink(). The
    // launcher's list is then compared whole, so a refused target that slipped through, a repeated
    // one or a changed order would fail the test.
    for (const QString& target : view.linkTargets())
        view.activateLink(QUrl(target));
    // A default QUrl is empty and invalid, and must be dropped like the refused schemes.
    view.activateLink(QUrl());
    EXPECT_EQ(platform->urlLauncher->opened,
              (QList<QUrl>{QUrl("https://zelk.app"), QUrl("mailto:aide@zelk.app")}));
    // Asked directly as well, because this answer does not depend on whether the Markdown view
    // kept the link as a target.
    EXPECT_FALSE(openChatLink(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(openChatLink(QUrl("file:///etc/passwd")));
}

TEST_F(AskZelkWidgets, MarkdownShowsNoHtmlLoadsNoImageAndKeepsLineBreaks)
{
    // The picture's address is on the local machine, so even an attempted load would not leave it.
    ChatMarkdownView view(
        "**Total** : 5 000 MGA\nligne suivante\n<b>brut</b>\n\n![img](http://127.0.0.1:1/x.png)");
    const QString plain = view.document()->toPlainText();
    // U+2028 is the line separator Qt uses for a break inside a paragraph, and toPlainText() may
    // give it as a plain newline. Either form proves that the single line break was kept and not
    // folded into a space.
    EXPECT_TRUE(plain.contains("Total : 5 000 MGA\u2028ligne suivante") ||
                plain.contains("Total : 5 000 MGA\nligne suivante"))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains("<b>brut</b>")) << plain.toStdString();
    // An invalid QVariant means that no picture data came back. The resource hook is called
    // directly, once with a network address and once with a file, so the result does not depend on
    // when the layout asks for the picture.
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:1/x.png")).isValid());
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl("file:///etc/hostname")).isValid());
    // Two blanks at the end of a line are Markdown's hard break. "a" gets them because text
    // follows it directly. "b" does not, since the empty line already ends its paragraph, and the
    // lines between the fences stay as they are because added blanks would become part of the
    // code.
    EXPECT_EQ(ChatMarkdownView::keepSoftBreaks("a\nb\n\n```\nc\nd\n```"),
              QString("a  \nb\n\n```\nc\nd\n```"));
}

TEST_F(AskZelkWidgets, RecapCardReadsItsMap)
{
    // A card needs a numeric "v" equal to 1 and "totals" as an object. Missing data, version 2,
    // the text "1" and a totals list are each refused, while 1.0 passes because JSON has a single
    // number type.
    EXPECT_FALSE(RecapCard::canShow(std::nullopt));
    EXPECT_FALSE(RecapCard::canShow(json(R"({"v":2,"totals":{}})")));
    EXPECT_FALSE(RecapCard::canShow(json(R"({"v":"1","totals":{}})")));
    EXPECT_FALSE(RecapCard::canShow(json(R"({"v":1,"totals":[]})")));
    EXPECT_TRUE(RecapCard::canShow(json(R"({"v":1.0,"totals":{}})")));

    // The French group separator is an invisible character that comes from Qt's locale data.
    // Asking QLocale for it keeps the expected texts right without writing that character out.
    const QString nnbsp = QLocale(QLocale::French, QLocale::France).groupSeparator();
    EXPECT_EQ(RecapCard::money(1234.5, "EUR", true), "1" + nnbsp + "234,50 EUR");
    EXPECT_EQ(RecapCard::money(1234.5, "EUR", false), "1,234.50 EUR");
    EXPECT_EQ(RecapCard::money(15000, "MGA", false), "15,000 MGA");
    // Cents kept in every currency; a whole amount shows none.
    EXPECT_EQ(RecapCard::money(4021151.5, "MGA", true), "4" + nnbsp + "021" + nnbsp + "151,50 MGA");
    EXPECT_EQ(RecapCard::money(4021151.5, "MGA", false), "4,021,151.50 MGA");
    EXPECT_EQ(RecapCard::money(1200, "EUR", false), "1,200 EUR");

    // A previous amount of zero leaves nothing to divide by, so there is no percentage at all
    // rather than 0 or 100.
    EXPECT_EQ(RecapCard::change(250, 0), std::nullopt);
    EXPECT_EQ(RecapCard::change(250, 200), 25);
    EXPECT_EQ(RecapCard::change(150, 200), -25);
    // (200.8 - 200) / 200 is 0.4 %, which rounds down to 0.
    EXPECT_EQ(RecapCard::change(200.8, 200), 0);
    EXPECT_EQ(RecapCard::change(201, 200), 1); // 0.5 rounds away from zero
    // A rise carries an explicit plus sign and zero carries no sign. French puts a blank before
    // the percent sign and English does not.
    EXPECT_EQ(RecapCard::changeText(25, true), "+25 %");
    EXPECT_EQ(RecapCard::changeText(-25, false), "-25%");
    EXPECT_EQ(RecapCard::changeText(0, true), "0 %");
}

TEST_F(AskZelkWidgets, RecapCardShowsTotalsChangesAndMasksAmounts)
{
    // The data is uneven on purpose: a bare 7 among the categories, a text where a list of
    // currencies belongs, a category named in French only and blanks around the description. The
    // card must still show everything that can be read.
    const QJsonObject data = json(R"({"v":1,"devise":"MGA","title":{"fr":"Mars","en":"March"},
        "totals":{"expense":250,"income":150,"transfer":0,"net":1200,"count":3},
        "previous":{"expense":200,"income":200,"transfer":0},
        "expenseCategories":[{"name":{"fr":"Repas"},"amount":250,"share":100}, 7],
        "biggestExpense":{"amount":250,"description":" Marché ","date":"2026-03-05T10:00:00Z"},
        "kind":"month","otherCurrencies":"pas une liste"})");
    RecapCard card(data, true);
    const QStringList texts = labels(&card);
    EXPECT_TRUE(texts.contains("Mars"));
    EXPECT_TRUE(texts.contains("+25 %")); // expenses up: bad
    EXPECT_TRUE(texts.contains("-25 %")); // income down
    // The net amount is taken from the data and not worked out: 150 of income less 250 of expenses
    // would give -100, yet the card has to show +1 200.
    EXPECT_TRUE(
        texts.contains("+1" + QLocale(QLocale::French, QLocale::France).groupSeparator() + "200 MGA"));
    EXPECT_TRUE(texts.contains("Repas"));
    // The blanks around the description are trimmed, and the date is shown as day and month
    // without its year.
    EXPECT_TRUE(texts.contains("Plus grosse dépense : 250 MGA, Marché, 5 mars"))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Opérations : 3"));

    // The setting changes after the card was built, so this checks that a card already on screen
    // follows it. The events are processed before the labels are read again, which lets queued
    // updates run.
    ProviderContainer::current().notifier(hideAmountsProvider)->set(true);
    QCoreApplication::processEvents();
    const QStringList hidden = labels(&card);
    // Amounts carry the currency code, so its absence from all the labels shows that they are
    // masked. Percentages and the number of operations stay readable.
    EXPECT_FALSE(hidden.join('|').contains("MGA"));
    EXPECT_TRUE(hidden.contains("+25 %"));
    EXPECT_TRUE(hidden.contains("Opérations : 3"));

    // The period counts as empty because "count" is 0, even though an expense of 9 is given. The
    // second argument is false here, which selects the English wording.
    RecapCard empty(json(R"({"v":1,"title":"bare","totals":{"expense":9,"count":0}})"), false);
    EXPECT_TRUE(labels(&empty).contains("No transactions in this period."));
    EXPECT_FALSE(labels(&empty).contains("bare")); // a bare text is no localised text
}

TEST_F(AskZelkWidgets, MonthPickerStopsAtThisMonthAndAt2020)
{
    // Today's date is passed in, so the limits do not move with the calendar of the machine. The
    // running month can be picked although it is not over, and April to December cannot.
    MonthPickerSheet picker(true, QDate(2026, 3, 14));
    EXPECT_EQ(picker.shownYear(), 2026);
    EXPECT_FALSE(picker.nextYearButton()->isEnabled());
    EXPECT_TRUE(picker.monthButton(3)->isEnabled());
    EXPECT_TRUE(picker.monthButton(3)->property("highlighted").toBool());
    for (int month = 4; month <= 12; ++month)
        EXPECT_FALSE(picker.monthButton(month)->isEnabled()) << month;
    picker.previousYearButton()->click();
    EXPECT_EQ(picker.shownYear(), 2025);
    for (int month = 1; month <= 12; ++month)
        EXPECT_TRUE(picker.monthButton(month)->isEnabled()) << month;
    // Five clicks lead from 2025 to 2020. The other five fall on a disabled button, where click()
    // does nothing, so the year must not go below the limit.
    for (int i = 0; i < 10; ++i)
        picker.previousYearButton()->click();
    EXPECT_EQ(picker.shownYear(), 2020);
    EXPECT_FALSE(picker.previousYearButton()->isEnabled());

    // Only the year and the month of the date are sent. The day is dropped.
    EXPECT_EQ(recapMonthRequest(QDate(2025, 3, 1)), json(R"({"period":"month","year":2025,"month":3})"));
}

TEST_F(AskZelkWidgets, RangesOfTwoYearsAtMostAreAccepted)
{
    // 2024 is a leap year, so this range has 366 + 365 = 731 days with both ends counted and is
    // the longest one accepted here. Ending one day later gives no request at all instead of a
    // shortened range.
    EXPECT_EQ(recapRangeRequest({QDate(2024, 1, 1), QDate(2025, 12, 31)}),
              json(R"({"period":"range","from":"2024-01-01","to":"2025-12-31"})"));
    EXPECT_EQ(recapRangeRequest({QDate(2024, 1, 1), QDate(2026, 1, 1)}), std::nullopt);
    // A range may start and end on the same day.
    EXPECT_EQ(recapRangeRequest({QDate(2026, 3, 5), QDate(2026, 3, 5)}),
              json(R"({"period":"range","from":"2026-03-05","to":"2026-03-05"})"));
    EXPECT_EQ(recapPeriodRequest("week"), json(R"({"period":"week"})"));
}

TEST_F(AskZelkWidgets, TimeUnderABubble)
{
    // The current time is a parameter of formatTime(), so the ages below are exact to the second.
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0), QTimeZone("Indian/Antananarivo"));
    struct Case {
        QDateTime created;
        bool french;
        QString text;
    };
    // Under a minute, or in the future, the text is "just now". 300 seconds give "5m" and 3600
    // give "1h", while 86400 already give a date. The year is added only when it differs from the
    // year of now, as for 2024.
    const Case cases[] = {
        {now.addSecs(-59), true, "À l'instant"},
        {now.addSecs(120), false, "Just now"}, // from the future
        {now.addSecs(-5 * 60), true, "5m"},
        {now.addSecs(-3600), true, "1h"},
        {now.addSecs(-86400), false, "Mar 13"},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 0), QTimeZone("Indian/Antananarivo")), false, "Mar 5, 2024"},
        {QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone("Indian/Antananarivo")), true, "5 mars"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBubble::formatTime(c.created, now, c.french), c.text) << c.text.toStdString();
}

TEST_F(AskZelkWidgets, ReactionChipsGroupByKind)
{
    ZelkMessage message;
    message.id = 4;
    message.senderId = "zelk";
    message.content = "**Bonjour**";
    message.createdAt = QDateTime::currentDateTimeUtc();
    auto reaction = [](const QString& who, const QString& emoji) {
        ZelkMessageReaction r;
        r.reactorId = who;
        r.emoji = emoji;
        return r;
    };
    // The count is one of entries and not of distinct people: "zelk" appears twice among the three
    // likes and the chip still says 3. A single reaction, like the love here, has no number beside
    // it.
    message.reactions = {reaction("1", "like"), reaction("zelk", "like"), reaction("1", "love"),
                         reaction("zelk", "like")};
    // Declared before the bubble because the callback holds a reference to it: locals are
    // destroyed in reverse order, so the list outlives the bubble.
    QStringList sent;
    MessageBubble bubble(message,
                         [&](qint64 id, const QString& value) { sent << QString::number(id) + value; }, {});
    // The chips are found by object name, which ends with the kind of the reaction. Renaming them
    // in the widget breaks this lookup.
    QWidget* like = bubble.findChild<QWidget*>("reaction_like");
    QWidget* love = bubble.findChild<QWidget*>("reaction_love");
    ASSERT_NE(like, nullptr);
    ASSERT_NE(love, nullptr);
    EXPECT_EQ(labels(like), QStringList{"3"});
    EXPECT_TRUE(labels(love).isEmpty());
    QTest::mouseClick(like, Qt::LeftButton, {}, like->rect().center());
    EXPECT_EQ(sent, QStringList{"4like"}); // the user's own "like" goes back, so the server takes it away
}

TEST_F(AskZelkWidgets, TheAssistantsBubbleIsAsWideAsItsTextNeedsAndFollowsTheWindow)
{
    ZelkMessage message;
    message.id = 5;
    message.senderId = "zelk";
    message.content =
        "Bonjour ! Voici un résumé de vos dépenses de la semaine, par catégorie et par portefeuille, "
        "avec ce qui a changé depuis la semaine dernière.";
    message.createdAt = QDateTime::currentDateTimeUtc();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new MessageBubble(message, [](qint64, const QString&) {}, {}));
    layout->addStretch(1);
    // The same bubble is made narrower and then wider again, so a width left over from an earlier
    // layout would show up in either direction.
    for (const int width : {900, 480, 1100}) {
        window.resize(width, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const auto* view = window.findChild<ChatMarkdownView*>();
        ASSERT_NE(view, nullptr);
        // A short line fits on a few lines, never a letter per line.
        EXPECT_GT(view->width(), width / 2) << width;
        // Measured from the document's own font, so the limit of five lines holds whichever font
        // the machine supplies.
        const int lineHeight = QFontMetrics(view->document()->defaultFont()).lineSpacing();
        EXPECT_LE(view->height(), 5 * lineHeight) << width;
        // All of the text shows: nothing left to scroll to.
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << width;
        EXPECT_GE(view->viewport()->height(), int(view->document()->size().height())) << width;
    }
    // A one-line answer stands on one line, all of it shown.
    message.content = "Bien reçu ! Je regarde tes finances et je te réponds.";
    QWidget narrow;
    auto* column = new QVBoxLayout(&narrow);
    column->addWidget(new MessageBubble(message, [](qint64, const QString&) {}, {}));
    column->addStretch(1);
    narrow.resize(1000, 400);
    narrow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
    QCoreApplication::processEvents();
    const auto* line = narrow.findChild<ChatMarkdownView*>();
    ASSERT_NE(line, nullptr);
    // lineCount() counts lines after layout, wrapping included, so 1 proves that the sentence was
    // not broken.
    EXPECT_EQ(line->document()->lineCount(), 1);
    EXPECT_EQ(line->verticalScrollBar()->maximum(), 0);
    // A one-word answer keeps a small bubble.
    message.content = "Oui.";
    MessageBubble shortOne(message, [](qint64, const QString&) {}, {});
    // This bubble is not shown, so its real width means nothing yet. The size hint is what a
    // layout would ask for.
    EXPECT_LT(shortOne.findChild<ChatMarkdownView*>()->sizeHint().width(), 100);
}

TEST_F(AskZelkWidgets, RecapBarsLineUpAndShowTheirNamesAndAmountsWholeWhereTheCardHasRoom)
{
    const QJsonObject data = json(R"({"v":1,"devise":"MGA",
        "totals":{"expense":1250000,"income":150,"transfer":0,"net":-1249850,"count":3},
        "expenseCategories":[{"name":{"fr":"Abonnements","en":"Subscriptions"},"amount":1200000,"share":96},
                             {"name":{"fr":"Virements sortants","en":"Outgoing transfers"},"amount":50000,
                              "share":4}]})");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Without margins the card gets the whole window width, so 300 and 420 are meant as widths of
    // the card itself.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new RecapCard(data, false);
    layout->addWidget(card);
    for (const int width : {300, 420}) {
        SCOPED_TRACE(width);
        window.resize(width, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QList<QWidget*> bars = card->findChildren<QWidget*>(QStringLiteral("recapBar"));
        // The test stops here on another number, because the loop below would pass without
        // checking anything if no bar were found.
        ASSERT_EQ(bars.size(), 5);
        // -1 means that no bar has been measured yet. The first bar is compared with itself and
        // each later one with the bar before it, so a single column out of line is enough to fail.
        int nameColumn = -1;
        int moneyColumn = -1;
        for (QWidget* bar : bars) {
            // Only direct children are listed, in the order they were added, and the first must be
            // the name. Another label placed before it in a bar would be taken for the name.
            const QList<DeskLabel*> texts = bar->findChildren<DeskLabel*>(Qt::FindDirectChildrenOnly);
            ASSERT_FALSE(texts.isEmpty());
            DeskLabel* name = texts.first();
            auto* money = bar->findChild<DeskLabel*>(QStringLiteral("recapAmount"));
            // The tracks line up: every bar has the same columns.
            EXPECT_EQ(name->width(), nameColumn < 0 ? name->width() : nameColumn);
            EXPECT_EQ(money->width(), moneyColumn < 0 ? money->width() : moneyColumn);
            nameColumn = name->width();
            moneyColumn = money->width();
            EXPECT_EQ(money->shownText(), money->text()) << "an amount is never cut";
            if (width == 420) {
                // At 420 pixels names must be whole. At 300 a name may be cut, but then its
                // tooltip has to give the full text.
                EXPECT_EQ(name->shownText(), name->text()) << "a roomy card shows whole names";
            } else if (name->shownText() != name->text()) {
                EXPECT_EQ(name->toolTip(), name->text());
            }
        }
    }
}

TEST_F(AskZelkWidgets, TheRecapsWrappedTextsShowAllTheirLines)
{
    ZelkMessage message;
    message.id = 6;
    message.senderId = "zelk";
    // The type together with the data makes the bubble show the recap card. No message text is
    // set.
    message.type = "recap";
    message.createdAt = QDateTime::currentDateTimeUtc();
    message.data = json(R"({"v":1,"devise":"MGA","kind":"month",
        "totals":{"expense":412500,"income":850000,"transfer":60000,"net":437500,"count":23},
        "previous":{"expense":380000,"income":850000,"transfer":90000},
        "compareLabel":{"fr":"par rapport à février","en":"compared with February"},
        "biggestExpense":{"amount":84000,"description":"Jirama","date":"2026-03-05T09:00:00Z"}})");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // The side margins leave 900 - 240 = 660 pixels for the bubble, narrow enough for both
    // sentences to need a second line.
    column->setContentsMargins(120, 32, 120, 32);
    auto* bubble = new MessageBubble(message, {}, {});
    // The two labels are found below by their English beginnings, so the language must be set
    // first.
    bubble->setFrench(false);
    column->addWidget(bubble);
    column->addStretch(1);
    window.resize(900, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QList<DeskLabel*> wrapped;
    for (DeskLabel* label : window.findChildren<DeskLabel*>()) {
        if (label->text().startsWith("Changes compared") || label->text().startsWith("Biggest expense"))
            wrapped << label;
    }
    // Both sentences must be found, otherwise the loop would check nothing and still pass.
    ASSERT_EQ(wrapped.size(), 2);
    for (const DeskLabel* label : wrapped) {
        // At a width of 10000 the text stands on one line. Needing more height at its real width
        // proves that it wraps, and without that the next check would say little about hidden
        // lines.
        EXPECT_GT(label->heightForWidth(label->width()), label->heightForWidth(10000)) << "wraps at all";
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
}

TEST_F(AskZelkWidgets, AKeptBubbleFollowsTheLanguageAndTheClock)
{
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0), QTimeZone("Indian/Antananarivo"));
    // The bubble reads the time from this clock, so it has to be set before the bubble is built.
    platform->clock->current = now;
    ZelkMessage message;
    message.id = 5;
    message.senderId = "zelk";
    message.type = "recap";
    message.data = json(R"({"v":1,"title":{"fr":"Ton mois","en":"Your month"},"totals":{"count":0}})");
    message.createdAt = now.addSecs(-10);
    MessageBubble bubble(message, {}, {});
    bubble.setFrench(true);
    EXPECT_EQ(bubble.timeText(), QStringLiteral("À l'instant"));
    EXPECT_TRUE(labels(&bubble).contains(QStringLiteral("Ton mois")));
    auto* thumb = bubble.findChild<QWidget*>(QStringLiteral("thumbUp"));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->toolTip(), QStringLiteral("Utile"));

    bubble.setFrench(false);
    // Widgets given to deleteLater() stay children until their deferred deletion runs, and
    // processEvents() does not handle it here. Without this line, labels in the old language could
    // still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bubble.timeText(), QStringLiteral("Just now"));
    EXPECT_TRUE(labels(&bubble).contains(QStringLiteral("Your month")));
    EXPECT_FALSE(labels(&bubble).contains(QStringLiteral("Ton mois")));
    // Looked up again because the earlier pointer may belong to a button that the language change
    // replaced.
    EXPECT_EQ(bubble.findChild<QWidget*>(QStringLiteral("thumbUp"))->toolTip(), QStringLiteral("Helpful"));

    // The message is now 10 + 300 = 310 seconds old, which counts as five whole minutes. Moving
    // the clock is followed by refreshTime(), which brings the text up to date.
    platform->clock->current = now.addSecs(5 * 60);
    bubble.refreshTime();
    EXPECT_EQ(bubble.timeText(), QStringLiteral("5m"));
}
