// Screens of a transaction's details: the details sheet with its attachments,
// the attachments of a form and of a saved transaction, the source chooser of
// a new attachment, the export sheet and the suggestions under a description.
#include "core/platform/crash_hooks.h"
#include "core/services/secure_storage_keys.h"
#include "features/transactions/widgets/attachment_picker.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/expense_suggestions_panel.h"
#include "features/transactions/widgets/export_transactions_sheet.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "features/transactions/widgets/transaction_attachments_manager.h"
#include "features/transactions/widgets/transaction_details_sheet.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/kit/glass_panel.h"
#include "ui/widgets/zelk_sheet.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <coroutine>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
QString tr2(const ScreenshotVariant& v, const char* french, const char* english)
{
    // Reading the literals as UTF-8 keeps accents such as those in "Opérations" whole.
    return QString::fromUtf8(v.french ? french : english);
}

template <typename T> void detach(QCoro::Task<T> task)
{
    // The wrapper awaits the task and drops its result, for callers that only want the sheet
    // opened. The task is passed as a parameter, not captured: a parameter lives in the
    // coroutine's frame, while a capture would die with the temporary lambda.
    startDetached([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)));
}

// Sample files for the tiles: a receipt photo and a PDF.
const QTemporaryDir& samples()
{
    static QTemporaryDir dir;
    // The static initialiser writes the files on the first call only; later calls just return the
    // folder. The folder is static too, so the paths stay valid until the program ends, when
    // QTemporaryDir removes it.
    static const bool written = [] {
        QImage receipt(600, 800, QImage::Format_RGB32);
        receipt.fill(QColor(0xFFF4EFE6));
        QPainter painter(&receipt);
        painter.setPen(QColor(0xFF555555));
        // Sixteen grey bars stand for lines of text, from y = 80 to y = 740. Their widths vary
        // with y: 80 gives 300 + 560 % 180 = 320, and 124 gives 300 + 868 % 180 = 448. The widest
        // possible bar ends at 539, inside the 600-pixel image.
        for (int y = 80; y < 760; y += 44)
            painter.fillRect(60, y, 300 + (y * 7) % 180, 14, QColor(0xFFB9B2A6));
        // Painting must be finished before the image is saved.
        painter.end();
        receipt.save(dir.filePath(QStringLiteral("receipt.jpg")), "JPEG", 85);
        QFile pdf(dir.filePath(QStringLiteral("facture.pdf")));
        // The file holds only a PDF header line, with no page to draw.
        if (pdf.open(QIODevice::WriteOnly))
            pdf.write("%PDF-1.4\n");
        return true;
    }();
    Q_UNUSED(written);
    return dir;
}

// These are records only, with sizes chosen for display: 1572864 bytes is exactly 1.5 MiB. The
// checks that expect two files rely on this list.
QList<TransactionFile> storedFiles()
{
    TransactionFile photo;
    photo.id = 41;
    photo.originalName = QStringLiteral("ticket.jpg");
    photo.mimeType = QStringLiteral("image/jpeg");
    photo.size = 182000;
    TransactionFile pdf;
    pdf.id = 42;
    pdf.originalName = QStringLiteral("facture-jirama.pdf");
    pdf.mimeType = QStringLiteral("application/pdf");
    pdf.size = 1572864;
    return {photo, pdf};
}

// The attachments as a stand-in server would give them back.
AttachmentsBackend sampleBackend(bool listingFails = false)
{
    AttachmentsBackend backend;
    backend.list = [listingFails](qint64) -> QCoro::Task<QList<TransactionFile>> {
        // The exception is thrown inside a coroutine, so it is kept in the task and reaches the
        // caller when it awaits the result, not at the call.
        if (listingFails)
            throw std::runtime_error("offline");
        co_return storedFiles();
    };
    backend.localCopy = [](qint64, TransactionFile) -> QCoro::Task<QString> {
        // Every file gets the receipt picture as its local copy, the PDF record included.
        co_return samples().filePath(QStringLiteral("receipt.jpg"));
    };
    return backend;
}

Transaction sampleTransaction(const ScreenshotVariant& v)
{
    Transaction t;
    t.id = 1207;
    t.montant = 68500;
    t.fee = 500;
    t.description = tr2(v, "Courses du marché d'Analakely", "Analakely market shopping");
    // A fixed date keeps the picture the same whatever day it is taken.
    t.dateTransaction = QDateTime(QDate(2026, 3, 14), QTime(9, 42));
    TransactionCategory food;
    food.id = 1;
    food.type = QStringLiteral("expense");
    food.value = {{QStringLiteral("fr"), QStringLiteral("Alimentation")},
                  {QStringLiteral("en"), QStringLiteral("Food")}};
    t.categorie = food;
    Wallet cash;
    cash.id = 1;
    cash.name = QStringLiteral("MVola");
    cash.devise = QStringLiteral("MGA");
    t.wallet = cash;
    Place market;
    market.name = QStringLiteral("Marché d'Analakely");
    market.address = QStringLiteral("Avenue de l'Indépendance, Antananarivo");
    t.place = market;
    // The files are already part of the transaction, so its list is known without asking the
    // backend. The attachments screenshot clears this field to get the opposite case.
    t.files = storedFiles();
    return t;
}

// The page is owned by the backdrop through its layout, and the caller receives the backdrop.
// Without children it serves as a plain background for the sheets.
DesktopBackdrop* backdropPage(const ScreenshotVariant& v, QList<QWidget*> children = {})
{
    auto* root = new DesktopBackdrop;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 24, 0, 0);
    column->addWidget(new DeskPage({.title = tr2(v, "Opérations", "Transactions"), .children = children}));
    return root;
}

template <typename T> T* sheetContent(QWidget* root)
{
    for (ModalLayer* layer : ModalLayer::openOn(root)) {
        // The search ends at the first sheet found. If its content isn't a T the result is null,
        // even when another sheet lies further on.
        if (auto* sheet = qobject_cast<ZelkSheet*>(layer))
            return qobject_cast<T*>(sheet->content());
    }
    return nullptr;
}
// The details sheet over a page; `toEnd` scrolls its body to the attachments.
QWidget* detailsSheetScreen(const ScreenshotVariant& v, bool toEnd)
{
    QWidget* root = backdropPage(v);
    // The sheet opens from the event loop, after the builder has returned `root`. `v` is copied
    // because the reference may no longer be valid by then, and `root` as context cancels the call
    // if the page is destroyed first.
    QTimer::singleShot(0, root, [root, v, toEnd] {
        detach(showTransactionDetailsSheet(
            root,
            {.transaction = sampleTransaction(v),
             .languageCode = v.french ? QStringLiteral("fr") : QStringLiteral("en"),
             .formatAmount = TransactionDetailsSheet::zelkAmount,
             .attachments = sampleBackend()},
            {}, {}));
        if (!toEnd)
            return;
        // Scrolling waits for one more turn of the event loop, so that the body can be laid out.
        // Before that the scroll bar's maximum may still be 0, and setting it would move nothing.
        QTimer::singleShot(0, root, [root] {
            if (auto* scroll = root->findChild<QScrollArea*>(QStringLiteral("detailsBody")))
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        });
    });
    return root;
}

void checkDetailsSheet(QWidget* root, const ScreenshotVariant& v)
{
    auto* sheet = sheetContent<TransactionDetailsSheet>(root);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->headline(), tr2(v, "Courses du marché d'Analakely", "Analakely market shopping"));
    // The sign is the true minus U+2212, not a hyphen. The expected figure is the amount alone;
    // the fee of 500 isn't added.
    EXPECT_EQ(sheet->amountText(), QString(QChar(0x2212)) + QStringLiteral("68 500"));
    ASSERT_NE(sheet->attachments(), nullptr);
    EXPECT_EQ(sheet->attachments()->files().size(), 2);
    EXPECT_NE(sheet->placeCard(), nullptr);
}

// Resumes its coroutine from the event loop once `screen` is gone.
struct Closed {
    // The pointer turns null when the screen is destroyed, so awaiting a screen that is already
    // gone continues at once instead of waiting for a signal that won't come.
    QPointer<QWidget> screen;
    bool await_ready() const noexcept { return !screen; }
    void await_suspend(std::coroutine_handle<> resume) const
    {
        // `destroyed` is emitted while the screen is being torn down. The queued connection, with
        // the application as context, puts the rest of the coroutine off until that is over.
        QObject::connect(
            screen, &QObject::destroyed, qApp, [resume] { resume.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("transaction-details-sheet"),
    [](const ScreenshotVariant& v) { return detailsSheetScreen(v, false); }, checkDetailsSheet);

ZELK_SCREENSHOT(
    QStringLiteral("transaction-details-sheet-attachments"),
    [](const ScreenshotVariant& v) { return detailsSheetScreen(v, true); }, checkDetailsSheet);

ZELK_SCREENSHOT(
    QStringLiteral("transaction-attachments"),
    [](const ScreenshotVariant& v) -> QWidget* {
        // The paths lead to real files from samples(), but the sizes are set by hand and needn't
        // match them.
        const QList<LocalAttachment> pending{
            {samples().filePath(QStringLiteral("receipt.jpg")), QStringLiteral("receipt.jpg"), 48000,
             QStringLiteral("image/jpeg")},
            {samples().filePath(QStringLiteral("facture.pdf")), QStringLiteral("facture.pdf"), 245000,
             QStringLiteral("application/pdf")}};
        auto* field = new AttachmentsField(pending, {});
        Transaction saved = sampleTransaction(v);
        auto* manager = new TransactionAttachmentsManager(
            {.transaction = saved, .framed = true, .backend = sampleBackend()});
        Transaction unknown = saved;
        // An absent list differs from an empty one: it means the files aren't known. The manager
        // then has to ask its backend, which fails here, and so shows its error.
        unknown.files.reset();
        auto* failing = new TransactionAttachmentsManager(
            {.transaction = unknown, .framed = false, .backend = sampleBackend(true)});
        auto* card = new GlassPanel(16, QMargins(20, 16, 20, 16));
        card->setChild(field);
        auto* stack = new QWidget;
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        // The casts give the three widgets one common type, which a braced list in a range-for
        // needs. The order also decides which manager comes first in the check.
        for (QWidget* part :
             {static_cast<QWidget*>(card), static_cast<QWidget*>(manager), static_cast<QWidget*>(failing)})
            column->addWidget(part);
        return backdropPage(v, {stack});
    },
    [](QWidget* root, const ScreenshotVariant&) {
        const QList<TransactionAttachmentsManager*> managers =
            root->findChildren<TransactionAttachmentsManager*>();
        ASSERT_EQ(managers.size(), 2);
        // managers[0] is the one with its files in hand, managers[1] the one whose listing fails.
        EXPECT_EQ(managers[0]->files().size(), 2);
        EXPECT_FALSE(managers[1]->errorText().isEmpty());
        EXPECT_EQ(root->findChild<AttachmentsField*>()->attachments().size(), 2);
    });

ZELK_SCREENSHOT(
    QStringLiteral("attachment-source-sheet"),
    [](const ScreenshotVariant& v) -> QWidget* {
        QWidget* root = backdropPage(v);
        QTimer::singleShot(0, root, [root, v] {
            detach(pickAttachment(root,
                                  AppLocalizations(v.french ? AppLanguage::french : AppLanguage::english)));
        });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        const QList<ModalLayer*> layers = ModalLayer::openOn(root);
        ASSERT_EQ(layers.size(), 1);
        const QList<SheetOptionRow*> rows = layers.front()->findChildren<SheetOptionRow*>();
        // Three sources are offered; the first and last are checked by title, the middle one only
        // by the count.
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0]->title(), tr2(v, "Prendre une photo", "Take a photo"));
        EXPECT_EQ(rows[2]->title(), tr2(v, "Choisir un PDF", "Choose a PDF"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("transaction-export-sheet"),
    [](const ScreenshotVariant& v) -> QWidget* {
        QWidget* root = backdropPage(v);
        QTimer::singleShot(0, root, [root] {
            detach(ExportTransactionsSheet::show(
                root, [](qint64) -> QCoro::Task<QList<Transaction>> { co_return QList<Transaction>{}; }));
        });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* sheet = sheetContent<ExportTransactionsSheet>(root);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->periodRows().size(), 4);
        EXPECT_EQ(sheet->periodRows()[3]->title(), tr2(v, "Tout l'historique", "Full history"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("transaction-export-sheet-busy"),
    [](const ScreenshotVariant& v) -> QWidget* {
        // The user id is stored before the export starts, so that it is there for code that reads
        // it. The cast skips this step when the storage isn't the in-memory double.
        if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
            storage->values.insert(SecureStorageKeys::kUserId, QStringLiteral("42"));
        QWidget* root = backdropPage(v);
        QTimer::singleShot(0, root, [root] {
            // A fetch that is still running: the chosen period spins, the others
            // wait. It ends with the screen, so that nothing outlives the tool.
            const auto pending = [](QPointer<QWidget> screen) -> QCoro::Task<QList<Transaction>> {
                Closed closed{screen}; // named: this compiler destroys a temporary awaited here twice
                co_await closed;
                co_return QList<Transaction>{};
            };
            detach(ExportTransactionsSheet::show(root, [root, pending](qint64) { return pending(root); }));
            // A QCoro task runs at once up to its first suspension, so the sheet can already be
            // looked up on the line after the call that shows it.
            if (auto* sheet = sheetContent<ExportTransactionsSheet>(root))
                startDetached(sheet->exportPeriod(ExportPeriod::lastThreeMonths));
        });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* sheet = sheetContent<ExportTransactionsSheet>(root);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->exportingPeriod(), ExportPeriod::lastThreeMonths);
        // Row 1 is the period being exported and shows as busy; row 0 stands for the others, which
        // can't be chosen meanwhile.
        EXPECT_TRUE(sheet->periodRows()[1]->isBusy());
        EXPECT_FALSE(sheet->periodRows()[0]->isActive());
    });

ZELK_SCREENSHOT(
    QStringLiteral("expense-suggestions-panel"),
    [](const ScreenshotVariant& v) -> QWidget* {
        TransactionCategory drinks;
        drinks.id = 2;
        drinks.type = QStringLiteral("expense");
        drinks.value = {{QStringLiteral("fr"), QStringLiteral("Boissons")},
                        {QStringLiteral("en"), QStringLiteral("Drinks")}};
        ExpenseSuggestion coffee;
        coffee.description = QStringLiteral("Café Ravi");
        coffee.count = 12;
        coffee.amount = 3500;
        coffee.currency = QStringLiteral("MGA");
        // This must equal the id of `drinks`, the only category given to the panel. The other two
        // suggestions name no category.
        coffee.categoryId = 2;
        // The three suggestions cover different cases: coffee has a currency and a category, this
        // one has only a count and an amount, and the taxi has a place.
        ExpenseSuggestion netflix;
        netflix.description = QStringLiteral("Netflix");
        netflix.count = 5;
        netflix.amount = 46000;
        ExpenseSuggestion taxi;
        taxi.description = QStringLiteral("Taxi-be Analakely");
        taxi.count = 3;
        taxi.amount = 600;
        Place stop;
        stop.name = QStringLiteral("Analakely");
        taxi.place = stop;
        auto* panel =
            new ExpenseSuggestionsPanel({.suggestions = {coffee, netflix, taxi}, .categories = {drinks}});
        // The limit keeps the panel from stretching across the whole page.
        panel->setMaximumWidth(460);
        return backdropPage(v, {panel});
    },
    [](QWidget* root, const ScreenshotVariant&) {
        EXPECT_EQ(root->findChild<ExpenseSuggestionsPanel*>()->rows().size(), 3);
    });
