/*
 * Exports the transactions of a chosen period as a CSV file from a sheet. Choosing a row runs one
 * coroutine that finds the user, fetches the transactions, filters them, asks for a file name and
 * writes the file. Success closes the sheet with the number of transactions, which show() turns
 * into a snack bar for the opener. An empty period or a failure leaves the sheet open with a
 * message, and a cancelled dialog leaves it open without one. m_exporting keeps a second export
 * from starting meanwhile.
 */
#include "features/transactions/widgets/export_transactions_sheet.h"

#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/platform_registry.h"
#include "core/providers/provider_container.h"
#include "core/services/app_lock_suppression.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/atomic_file.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/transactions_csv.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_window_header.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// Keeps the date with the zone it was worked out in, so the filter, the CSV and the file name
// agree on the day.
struct Today {
    QDate date;
    QTimeZone zone;
};

Today today()
{
    const Clock* clock = Platform::current().clock.get();
    if (!clock)
        return {QDate::currentDate(), QTimeZone::systemTimeZone()};
    // The day is taken in the clock's own zone: 22:30 UTC is already tomorrow in a zone three
    // hours ahead.
    return {clock->now().toTimeZone(clock->timeZone()).date(), clock->timeZone()};
}

QCoro::Task<qint64> storedUserId()
{
    const auto storage = ProviderContainer::current().read(authStorageServiceProvider);
    const std::optional<qint64> id = storage ? co_await storage->getUserId() : std::nullopt;
    // Missing storage and a missing id both throw, which sends them to the one catch block of
    // exportPeriod.
    if (!id)
        throw std::runtime_error("no signed-in user");
    co_return *id;
}

enum class Step { empty, cancelled, saved };
// The count has a meaning only for a saved export.
struct Outcome {
    Step step;
    int count = 0;
};
} // namespace

QCoro::Task<void> ExportTransactionsSheet::show(QWidget* context, Fetch fetch)
{
    // The opener may be destroyed while the sheet is open, so it is checked again before the snack
    // bar.
    QPointer<QWidget> opener = context;
    if (!fetch) {
        // The service is a local of this coroutine, so it lives until the answer has arrived.
        fetch = [](qint64 userId) -> QCoro::Task<QList<Transaction>> {
            TransactionApiService service;
            co_return co_await service.getUserTransactions(userId);
        };
    }
    // Named, not a temporary inside co_await: this compiler destroys those twice.
    std::function<QWidget*()> builder = [fetch = std::move(fetch)] {
        return new ExportTransactionsSheet(fetch);
    };
    // A value comes back only after a saved export; closing the sheet in another way shows no
    // message.
    const std::optional<int> exported = co_await showZelkSheet<int>(std::move(builder), context);
    if (exported && opener)
        ZelkSnackBar::show(opener, exportedMessage(UiLanguage::isFrench(), *exported));
}

QString ExportTransactionsSheet::exportedMessage(bool french, int count)
{
    return QString::number(count) +
           (french ? QStringLiteral(" opérations exportées.") : QStringLiteral(" transactions exported."));
}

ExportTransactionsSheet::ExportTransactionsSheet(Fetch fetch, QWidget* parent)
    : QWidget(parent), m_fetch(std::move(fetch)), m_error(new DeskLabel(QString(), DeskTextStyle(13, 500)))
{
    setObjectName(QStringLiteral("exportTransactionsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(QString()));
    auto* hint = new DeskLabel(QString(), DeskTextStyle(14, 400, DeskTextTone::muted));
    hint->setObjectName(QStringLiteral("exportHint"));
    hint->setWrap(true);
    auto* hintBox = new QVBoxLayout;
    hintBox->setContentsMargins(20, 0, 20, 8);
    hintBox->addWidget(hint);
    column->addLayout(hintBox);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("exportPeriods"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(0);
    // The periods take the first focus and the arrows; Enter exports the one focused.
    DeskKeyboard::markChoiceList(list, false);
    // Rows are added in the order of kPeriods. retranslate() and setExporting() pair the two by
    // index, so that order must hold.
    for (const ExportPeriod period : kPeriods) {
        auto* row = new SheetOptionRow({.icon = QStringLiteral("calendar_today"),
                                        .title = QString(),
                                        .trailingIcon = QStringLiteral("download"),
                                        .onTap = [this, period] { startDetached(exportPeriod(period)); }});
        row->setObjectName(exportPeriodLabelKey(period));
        rows->addWidget(row);
        m_rows.append(row);
    }
    column->addWidget(list);
    m_error->setObjectName(QStringLiteral("exportError"));
    m_error->setTextStyle(DeskTextStyle(13, 500, DeskTextTone::text, QColor(0xFFEF4444)));
    m_error->setWrap(true);
    m_error->hide();
    auto* errorBox = new QVBoxLayout;
    errorBox->setContentsMargins(20, 8, 20, 0);
    errorBox->addWidget(m_error);
    column->addLayout(errorBox);
    // The header, hint and rows were made with empty texts; this call fills them, and the same
    // code serves later language changes.
    retranslate();
}

QString ExportTransactionsSheet::errorText() const
{
    return m_errorKey.isEmpty() ? QString() : m_error->text();
}

void ExportTransactionsSheet::retranslate()
{
    if (auto* header = findChild<DeskWindowHeader*>())
        header->setTitle(UiLanguage::text(QStringLiteral("export_transactions")));
    if (auto* hint = findChild<DeskLabel*>(QStringLiteral("exportHint")))
        hint->setText(UiLanguage::text(QStringLiteral("export_hint")));
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setTitle(UiLanguage::text(exportPeriodLabelKey(kPeriods[i])));
    // The error is kept as a key, not as text, so a message already on show changes language too.
    m_error->setText(m_errorKey.isEmpty() ? QString() : UiLanguage::text(m_errorKey));
}

void ExportTransactionsSheet::setExporting(std::optional<ExportPeriod> period)
{
    m_exporting = period;
    for (int i = 0; i < m_rows.size(); ++i) {
        // An empty `period` equals none of the periods, so passing nothing clears the busy mark
        // and makes the rows active again. With a period set, its row is busy and all rows are
        // inactive.
        m_rows[i]->setBusy(period == kPeriods[i]);
        m_rows[i]->setActive(!period);
    }
}

void ExportTransactionsSheet::setError(const QString& key)
{
    m_errorKey = key;
    m_error->setText(key.isEmpty() ? QString() : UiLanguage::text(key));
    // An empty key hides the label as well as clearing it, so it takes no room in the sheet.
    m_error->setVisible(!key.isEmpty());
}

QCoro::Task<void> ExportTransactionsSheet::exportPeriod(ExportPeriod period)
{
    if (m_exporting)
        co_return;
    // Read once, so the dialog's title and the file share a language even if the user switches it
    // during the fetch.
    const bool french = UiLanguage::isFrench();
    // Set before the first wait: a second click during the fetch then meets the test above and
    // does nothing.
    setExporting(period);
    setError(QString());
    QPointer<ExportTransactionsSheet> self = this;
    Outcome outcome{Step::cancelled};
    try {
        const qint64 userId = co_await storedUserId();
        // The sheet can be closed during any wait, and after that no member may be touched. The
        // same check follows the fetch and the save dialog.
        if (!self)
            co_return;
        const QList<Transaction> all = co_await m_fetch(userId);
        if (!self)
            co_return;
        // Taken once, after the fetch, so midnight passing during the dialog can't put the filter
        // and the file name on different days.
        const Today now = today();
        const QList<Transaction> kept = transactionsForExport(all, period, now.date, now.zone);
        // Checked before the dialog, so the user isn't asked to name a file that would have
        // nothing in it.
        if (kept.isEmpty()) {
            outcome = {Step::empty};
        } else {
            const QByteArray bytes = transactionsCsvBytes(kept, french, now.zone);
            FileDialogs* dialogs = Platform::current().fileDialogs.get();
            if (!dialogs)
                throw std::runtime_error("no save dialog on this platform");
            const QString path = runWithoutLock([&] {
                return dialogs->saveFile(zelkText(french, QStringLiteral("export_transactions")),
                                         exportFileName(now.date), {QStringLiteral("CSV (*.csv)")});
            });
            // There is no co_await here, but a modal dialog can run its own event loop, in which
            // the sheet may be closed.
            if (!self)
                co_return;
            // An empty path means the dialog was cancelled; `outcome` then keeps its starting
            // value, Step::cancelled.
            if (!path.isEmpty()) {
                // Whatever the chosen file held, it now holds this export.
                writeFileAtomically(path, bytes);
                outcome = {Step::saved, int(kept.size())};
            }
        }
    } catch (...) {
        // An error can also arrive after the sheet has closed, and then there is nobody left to
        // tell.
        if (self) {
            setExporting(std::nullopt);
            setError(QStringLiteral("export_failed"));
        }
        co_return;
    }
    // Frees the rows before the outcome is handled, so another period can be tried after an empty
    // or cancelled export. Nothing has waited since the last check of `self`, so the members can
    // be used directly.
    setExporting(std::nullopt);
    switch (outcome.step) {
    case Step::empty:
        setError(QStringLiteral("export_empty"));
        break;
    case Step::cancelled:
        break;
    case Step::saved:
        // The count must go out as an int, the type show() asks of showZelkSheet.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(outcome.count));
        break;
    }
}

void ExportTransactionsSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
