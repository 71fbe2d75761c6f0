/*
 * Checks the list of expense suggestions: how amounts are written, what each row shows, and how it
 * reacts to a click or to amounts being hidden. Formatting is tested through static functions,
 * without a widget. The row test builds a panel on a fresh provider container, because hiding
 * amounts is a shared setting that the panel follows while it is shown.
 */
#include "core/providers/hide_amounts_notifier.h"
#include "features/transactions/widgets/expense_suggestions_panel.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// The platform member is set up before the constructor body runs, so it is in place when the
// container is created. On the way out the container is withdrawn first, since the destructor body
// runs before members are destroyed. The French default locale is not restored.
struct Fresh {
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    Fresh()
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        QLocale::setDefault(QLocale(QLocale::French));
    }
    ~Fresh() { ProviderContainer::setCurrent(nullptr); }
};

ExpenseSuggestion suggestion(const QString& description, int count, std::optional<double> amount,
                             std::optional<qint64> categoryId = std::nullopt)
{
    ExpenseSuggestion s;
    s.description = description;
    s.count = count;
    s.amount = amount;
    s.categoryId = categoryId;
    s.currency = QStringLiteral("MGA");
    return s;
}

// A missing label gives an empty string instead of a crash, so this cannot tell a missing label
// from an empty one.
QString labelText(QWidget* row, const char* name)
{
    auto* label = row->findChild<DeskLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}
} // namespace

TEST(ExpenseSuggestionsPanel, WritesAmountsWithTheirCentsAndPlainBlanksOrMasked)
{
    // Cents appear as two digits only when there are some: 12500.4 gives 12 500.40, while 1234567
    // gets no decimals. Without a currency MGA is used, and a hidden amount still shows its
    // currency.
    const struct {
        double amount;
        std::optional<QString> currency;
        bool hidden;
        const char* expected;
    } cases[] = {
        {12500.4, QStringLiteral("MGA"), false, "12 500.40 MGA"},
        {12500.5, QStringLiteral("EUR"), false, "12 500.50 EUR"},
        {1234567, std::nullopt, false, "1 234 567 MGA"},
        {750, QStringLiteral("MGA"), true, "•••••• MGA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpenseSuggestionsPanel::amountText(c.amount, c.currency, c.hidden),
                  QString::fromUtf8(c.expected));
}

TEST(ExpenseSuggestionsPanel, RowsShowCategoryPlaceAndCountAndAClickSelects)
{
    Fresh fresh;
    TransactionCategory food;
    food.id = 3;
    food.value = {{QStringLiteral("fr"), QStringLiteral("Alimentation")},
                  {QStringLiteral("en"), QStringLiteral("Food")}};
    food.type = QStringLiteral("expense");
    ExpenseSuggestion withPlace = suggestion(QStringLiteral("Café Ravi"), 3, 2000, 3);
    Place place;
    place.name = QStringLiteral("Analakely");
    withPlace.place = place;
    std::optional<QString> selected;
    // The second suggestion has category 99, which is not in the list, and no amount or place, so
    // its detail comes down to the count.
    ExpenseSuggestionsPanel panel(
        {.suggestions = {withPlace, suggestion(QStringLiteral("Taxi"), 1, std::nullopt, 99)},
         .categories = {food},
         .onSelected = [&](const ExpenseSuggestion& s) { selected = s.description; }});
    panel.resize(420, 200);
    panel.show();
    ASSERT_EQ(panel.rows().size(), 2);
    EXPECT_EQ(labelText(panel.rows()[0], "suggestionTitle"), QStringLiteral("Café Ravi"));
    EXPECT_EQ(labelText(panel.rows()[0], "suggestionDetail"),
              QStringLiteral("Alimentation • Analakely • 3 fois"));
    EXPECT_EQ(labelText(panel.rows()[0], "suggestionAmount"), QStringLiteral("2 000 MGA"));
    // An unknown category shows no name; no amount, no amount text.
    EXPECT_EQ(labelText(panel.rows()[1], "suggestionDetail"), QStringLiteral("1 fois"));
    // Looked up directly because the label itself must be absent, not merely empty.
    EXPECT_EQ(panel.rows()[1]->findChild<DeskLabel*>(QStringLiteral("suggestionAmount")), nullptr);

    // The setting changes while the panel is on screen, and its rows must follow without the panel
    // being built again.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    EXPECT_EQ(labelText(panel.rows()[0], "suggestionAmount"), QStringLiteral("•••••• MGA"));

    QTest::mouseClick(panel.rows()[0], Qt::LeftButton);
    EXPECT_EQ(selected, QStringLiteral("Café Ravi"));
    // Passing false gives the English wording, here with a plural.
    EXPECT_EQ(ExpenseSuggestionsPanel::countText(false, 4), QStringLiteral("4 times"));
}
