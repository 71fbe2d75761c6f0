// The guided setup's four sheets, as the steps open them: what each offers,
// what it answers when the user closes it with a choice, and nothing when the
// user dismisses it.
#include "features/guided_setup/widgets/devise_chip.h"
#include "features/guided_setup/widgets/setup_primary_button.h"
#include "features/guided_setup/widgets/setup_search_field.h"
#include "features/guided_setup/widgets/setup_sheets.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The two languages let a test tell which text is shown: the sheets below are expected to list
// "Banque", not "Bank".
WalletCategory type(qint64 id, const QString& fr, const QString& en)
{
    WalletCategory category;
    category.id = id;
    category.value = {{QStringLiteral("fr"), fr}, {QStringLiteral("en"), en}};
    category.status = QStringLiteral("active");
    return category;
}

// Opens the sheets over its window and acts on them as a user would. Each show call returns a task
// that ends with the sheet's answer, so a test keeps the task, works the sheet through this host,
// and then runs the task to read the answer.
struct SheetHost : LayerHost {
    // The content of the newest sheet, once it is a T.
    template <typename T = QWidget> T* sheet(const QString& name) const
    {
        // Polls for up to five seconds, since the sheet need not be there as soon as it is asked
        // for. Only the top layer is looked at, and its content must have both the name and the
        // type T. The result is null when the time runs out, so callers assert on it first.
        T* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
                auto* zelk = layers.isEmpty() ? nullptr : qobject_cast<ZelkSheet*>(layers.last());
                found = zelk && zelk->content()->objectName() == name ? qobject_cast<T*>(zelk->content())
                                                                      : nullptr;
                return found != nullptr;
            },
            5000);
        return found;
    }
    static QStringList rowLabels(QWidget* content)
    {
        QStringList labels;
        for (DeskLabel* label : content->findChildren<DeskLabel*>(QStringLiteral("setupSheetRowLabel")))
            labels << label->text();
        return labels;
    }
    static void tapRow(QWidget* content, const QString& label)
    {
        // The label has to match exactly, and the click goes to the row itself rather than to its
        // label. It returns right after the click, because the tap may close the sheet and the
        // rows must not be walked any further.
        for (auto* row : content->findChildren<SetupSurface*>(QStringLiteral("setupSheetRow"))) {
            if (row->findChild<DeskLabel*>(QStringLiteral("setupSheetRowLabel"))->text() == label) {
                QTest::mouseClick(row, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no row " << label.toStdString();
    }
    // Needs an open sheet on top, as last() may not be called on an empty list. Popping without a
    // value is what makes the sheet's task answer nothing.
    void dismiss() const { qobject_cast<ZelkSheet*>(ModalLayer::openOn(&window).last())->pop(); }
};
} // namespace

TEST(SetupSheets, TheCustomTypeSheetAnswersATrimmedNameOfTwoCharactersOrMore)
{
    SheetHost host;
    auto asked = showCustomTypeSheet(&host.window, QStringLiteral("B"));
    QWidget* sheet = host.sheet(QStringLiteral("customTypeSheet"));
    ASSERT_NE(sheet, nullptr);
    auto* name = sheet->findChild<QLineEdit*>();
    auto* add = sheet->findChild<SetupPrimaryButton*>();
    EXPECT_EQ(name->text(), QStringLiteral("B"));
    EXPECT_FALSE(add->isActive()) << "one character is not a name";
    // Ten characters go in and six come out: the two spaces on each side are dropped from the
    // answer.
    name->setText(QStringLiteral("  Bimpli  "));
    ASSERT_TRUE(add->isActive());
    QTest::mouseClick(add, Qt::LeftButton);
    // The task is moved into runTask, so it can be run once and `asked` must not be used
    // afterwards.
    EXPECT_EQ(runTask(std::move(asked)), std::optional<QString>(QStringLiteral("Bimpli")));

    // "Wave" is long enough to be accepted, so the empty answer can come only from the dismissal.
    auto dismissed = showCustomTypeSheet(&host.window, QStringLiteral("Wave"));
    ASSERT_NE(host.sheet(QStringLiteral("customTypeSheet")), nullptr);
    host.dismiss();
    EXPECT_EQ(runTask(std::move(dismissed)), std::nullopt);
}

TEST(SetupSheets, TheCategoryPickerSearchesAndAnswersTheTappedType)
{
    SheetHost host;
    const QList<WalletCategory> types{
        type(3, QStringLiteral("Banque"), QStringLiteral("Bank")),
        type(12, QStringLiteral("Airtel Money"), QStringLiteral("Airtel Money")),
        type(27, QStringLiteral("Caisse d'Épargne"), QStringLiteral("Savings bank"))};
    auto asked = showCategoryPickerSheet(&host.window, types, QStringLiteral("Choisir un type"));
    QWidget* sheet = host.sheet(QStringLiteral("categoryPickerSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(SheetHost::rowLabels(sheet),
              (QStringList{QStringLiteral("Banque"), QStringLiteral("Airtel Money"),
                           QStringLiteral("Caisse d'Épargne")}));
    QLineEdit* search = sheet->findChild<SetupSearchField*>()->edit();
    // The rows are read right after the keys with no wait in between, so the filter has to follow
    // each key at once.
    QTest::keyClicks(search, QStringLiteral("epargne"));
    EXPECT_EQ(SheetHost::rowLabels(sheet), QStringList{QStringLiteral("Caisse d'Épargne")})
        << "accents folded";
    // Without this the next keys would be added to "epargne" instead of starting a new search.
    search->clear();
    QTest::keyClicks(search, QStringLiteral("zzz"));
    EXPECT_TRUE(SheetHost::rowLabels(sheet).isEmpty());
    EXPECT_NE(sheet->findChild<DeskLabel*>(QStringLiteral("setupNoResults")), nullptr);
    search->clear();
    QTest::keyClicks(search, QStringLiteral("airtel"));
    SheetHost::tapRow(sheet, QStringLiteral("Airtel Money"));
    const std::optional<WalletCategory> chosen = runTask(std::move(asked));
    ASSERT_TRUE(chosen);
    // The answer is the type itself and not its place in the list: id 12 is the second of the
    // three.
    EXPECT_EQ(chosen->id, 12);
}

TEST(SetupSheets, TheCurrencySheetMarksTheCurrentCodeAndAnswersTheTappedOne)
{
    SheetHost host;
    auto asked =
        showDeviseSheet(&host.window, {QStringLiteral("MGA"), QStringLiteral("EUR"), QStringLiteral("USD")},
                        QStringLiteral("EUR"));
    QWidget* sheet = host.sheet(QStringLiteral("deviseSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(SheetHost::rowLabels(sheet), (QStringList{"MGA", "EUR", "USD"}));
    const QList<DeskLabel*> labels = sheet->findChildren<DeskLabel*>(QStringLiteral("setupSheetRowLabel"));
    // The rows follow the order of the codes passed in, so index 1 is EUR, the current code, and
    // index 0 is MGA.
    EXPECT_EQ(labels[1]->textStyle().tone, DeskTextTone::accent) << "the current code stands out";
    EXPECT_EQ(labels[0]->textStyle().tone, DeskTextTone::text);
    SheetHost::tapRow(sheet, QStringLiteral("USD"));
    EXPECT_EQ(runTask(std::move(asked)), std::optional<QString>(QStringLiteral("USD")));
}

TEST(SetupSheets, TheEntrySheetEditsNameBalanceAndCurrencyOfAPlannedWallet)
{
    SheetHost host;
    SetupEntry entry;
    entry.key = SetupEntry::keyFor(type(3, QStringLiteral("Banque"), QStringLiteral("Bank")));
    entry.category = type(3, QStringLiteral("Banque"), QStringLiteral("Bank"));
    entry.devise = QStringLiteral("MGA");
    entry.amountText = QStringLiteral("1 000");
    auto asked = showEntryEditSheet(&host.window, {QStringLiteral("MGA"), QStringLiteral("EUR")}, entry);
    QWidget* sheet = host.sheet(QStringLiteral("entryEditSheet"));
    ASSERT_NE(sheet, nullptr);
    auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("entryEditName"));
    auto* amount = sheet->findChild<QLineEdit*>(QStringLiteral("entryEditAmount"));
    auto* save = sheet->findChild<SetupPrimaryButton*>();
    EXPECT_EQ(name->text(), QStringLiteral("Banque"));
    EXPECT_EQ(amount->text(), QStringLiteral("1 000"));
    // Three spaces trim down to nothing, so blanks alone do not pass for a name.
    name->setText(QStringLiteral("   "));
    EXPECT_FALSE(save->isActive()) << "a wallet needs a name";
    name->setText(QStringLiteral(" Compte BNI "));

    // The currency comes from its own sheet, over this one.
    auto* chip = sheet->findChild<DeviseChip*>();
    QTest::mouseClick(chip, Qt::LeftButton);
    // sheet() looks at the top layer only, so finding the currency sheet here shows that it lies
    // over the entry sheet.
    QWidget* devises = host.sheet(QStringLiteral("deviseSheet"));
    ASSERT_NE(devises, nullptr);
    SheetHost::tapRow(devises, QStringLiteral("EUR"));
    // The chip takes the new code once the currency sheet has answered, hence the wait. After that
    // the entry sheet must be the top layer again, with its edits still in place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip->devise() == QStringLiteral("EUR"); }, 5000));
    ASSERT_NE(host.sheet(QStringLiteral("entryEditSheet")), nullptr);

    // The field holds "1 000", so it is emptied first; otherwise the typed digits would join the
    // old amount.
    amount->clear();
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("2500"));
    ASSERT_TRUE(save->isActive());
    QTest::mouseClick(save, Qt::LeftButton);
    const std::optional<EntryEdit> edit = runTask(std::move(asked));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->name, QStringLiteral("Compte BNI"));
    EXPECT_EQ(edit->devise, QStringLiteral("EUR"));
    EXPECT_FALSE(edit->amountText.isEmpty());
    // The amount may carry grouping, as "1 000" did above, so every non-digit is removed before
    // comparing.
    EXPECT_EQ(QString(edit->amountText).remove(QRegularExpression(QStringLiteral("\\D"))),
              QStringLiteral("2500"));
}
