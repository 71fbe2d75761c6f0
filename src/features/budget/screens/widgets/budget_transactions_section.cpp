/*
 * Draws a budget's planned operations and its transactions by day, and rebuilds the whole block on
 * each change. follow() turns the provider's state into m_shown and m_data, then render() clears
 * the layout and renderRows() fills it from those two. A change of language or of the hidden
 * amounts goes straight to render(), without a new request. A tapped transaction runs edit(), and
 * a saved edit calls reload(), which keeps the old rows up until the answer comes. The lists of
 * titles, amounts and labels are refilled during each build, in shown order.
 */
#include "features/budget/screens/widgets/budget_transactions_section.h"

#include "core/localization/app_locale.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/providers/budget_transactions_provider.h"
#include "features/budget/screens/widgets/budget_texts.h"
#include "features/budget/services/budget_transactions_links.h"
#include "features/budget/utils/budget_formats.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Fixed text in front of row and day amounts, not taken from the sign of the number. It stands
// outside maskAmount(), so it shows with hidden amounts too. The total in the heading goes without
// it.
const QString kMinus = QString(QChar(0x2212));

// A clickable line of the block, tinted while hovered.
class TapRow : public DeskHoverable {
  public:
    explicit TapRow(std::function<void()> onTap, QWidget* parent = nullptr) : DeskHoverable(120, parent)
    {
        if (onTap)
            setOnTap(std::move(onTap));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is painted at rest, so the panel behind the row shows through.
        if (hoverLevel() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = DeskRow::hoverTint(AppTheme::isDark(this));
        // The tint fades with the hover level: an alpha of 0.2 at level 0.5 is painted at 0.1.
        tint.setAlphaF(tint.alphaF() * hoverLevel());
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(rect(), 10, 10);
    }
};

// Takes the first text that is not empty: the description, the category's name in the current
// language, its French name, then a general word. A description of spaces only is passed over, but
// a used one is returned untrimmed.
QString titleOf(const Transaction& t, const QString& code)
{
    if (t.description && !t.description->trimmed().isEmpty())
        return *t.description;
    if (t.categorie) {
        const QString own = t.categorie->value.value(code);
        if (!own.isEmpty())
            return own;
        const QString french = t.categorie->value.value(QStringLiteral("fr"));
        if (!french.isEmpty())
            return french;
    }
    return BudgetTexts::pair(QStringLiteral("Dépense"), QStringLiteral("Expense"));
}

// MGA stands in when the transaction has no wallet or the wallet's currency is empty.
QString currencyOf(const Transaction& t)
{
    return t.wallet && !t.wallet->devise.isEmpty() ? t.wallet->devise : QStringLiteral("MGA");
}
} // namespace

// m_layout is built on m_content, and members are initialised in the order the class declares
// them, so m_content must stay declared before m_layout.
BudgetTransactionsSection::BudgetTransactionsSection(qint64 budgetId, QString devise, QWidget* parent)
    : GlassPanel(16, QMargins(20, 16, 20, 16), parent), m_budgetId(budgetId), m_devise(std::move(devise)),
      m_content(new QWidget), m_layout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("budgetTransactionsSection"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    setChild(m_content);
    // The callbacks capture `this`. m_subscriptions is the last member declared and so the first
    // destroyed, before the fields these callbacks use.
    auto& container = ProviderContainer::current();
    m_subscriptions.push_back(container.listen(budgetTransactionsProvider(m_budgetId),
                                               [this](const auto&, const auto&) { follow(); }));
    m_subscriptions.push_back(
        container.listen(localizationProvider, [this](const auto&, const auto&) { render(); }));
    m_subscriptions.push_back(
        container.listen(hideAmountsProvider, [this](const auto&, const auto&) { render(); }));
    // Draws the state the provider holds now, without waiting for a change.
    follow();
}

void BudgetTransactionsSection::follow()
{
    const auto value = ProviderContainer::current().read(budgetTransactionsProvider(m_budgetId));
    if (value.isLoading()) {
        // The early return leaves m_reloading set, so further loading notices are ignored as well.
        // The flag falls only when data or an error arrives. A load this block did not ask for
        // drops the rows and shows the spinner.
        if (m_reloading)
            return; // what was shown stays until the answer
        m_shown = Shown::loading;
        m_data.reset();
    } else if (value.hasError()) {
        // A failed reload also replaces the old rows, with the error line and its retry button.
        m_shown = Shown::error;
        m_data.reset();
    } else {
        m_shown = Shown::data;
        // m_data holds a value whenever m_shown is `data`; renderRows() reads it without a check
        // and relies on this.
        m_data = value.value();
    }
    m_reloading = false;
    render();
}

void BudgetTransactionsSection::reload()
{
    // Set before the invalidation, so that a loading state reported from it already finds the flag
    // and keeps the rows.
    m_reloading = true;
    ProviderContainer::current().invalidate(budgetTransactionsProvider(m_budgetId));
    // Nobody else may be listening: make sure the new request starts.
    follow();
}

// The error line stays up while the new request runs, because reload() keeps what is shown.
void BudgetTransactionsSection::retry()
{
    reload();
}

// Resets what a build produces, but leaves m_shown and m_data, which the next build reads.
void BudgetTransactionsSection::clear()
{
    clearLayout(m_layout);
    // The label goes with the layout's widgets, so the pointer must be dropped here; heading()
    // sets it again only if there is a summary.
    m_summary = nullptr;
    m_dayLabels.clear();
    m_dayTotals.clear();
    m_rowTitles.clear();
    m_rowAmounts.clear();
    m_ordered.clear();
    m_plannedCount = 0;
    m_emptyShown = false;
}

QString BudgetTransactionsSection::summary() const
{
    // Read back from the label, so it is empty during a first load, on an error and when the
    // budget has no transactions.
    return m_summary ? m_summary->text() : QString();
}

// Besides building the row, this sets m_summary, and so belongs to a build that began with
// clear().
QWidget* BudgetTransactionsSection::heading(const QString& summary)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 6);
    line->addWidget(new DeskLabel(BudgetTexts::pair(QStringLiteral("Opérations du budget"),
                                                    QStringLiteral("Budget transactions")),
                                  DeskTextStyle(16, 700)),
                    1);
    if (!summary.isEmpty()) {
        m_summary = new DeskLabel(summary, DeskTextStyle(13, 500, DeskTextTone::muted));
        m_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(m_summary);
    }
    return row;
}

QWidget* BudgetTransactionsSection::dayHeader(const QString& label, const QString& amount)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 2);
    line->addWidget(new DeskLabel(label, DeskTextStyle(13, 600, DeskTextTone::muted)), 1);
    // The "Upcoming" header passes an empty amount and gets no total.
    if (!amount.isEmpty()) {
        auto* total = new DeskLabel(amount, DeskTextStyle(13, 600, DeskTextTone::muted));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(total);
    }
    return row;
}

// Adds to the shown lists as it builds, so it must be called once per row and in display order.
QWidget* BudgetTransactionsSection::transactionRow(const Transaction& t)
{
    const QString code = BudgetTexts::languageCode();
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    // The transaction is copied into the handler, so the row does not depend on m_data, which a
    // reload replaces.
    auto* row = new TapRow([this, t] { startDetached(edit(t)); });
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(12);
    std::optional<TransactionCategory> category;
    if (t.categorie)
        category = *t.categorie;
    line->addWidget(new CategoryIcon({.visual = categoryVisualFor(category, t.description), .size = 36}));
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString title = titleOf(t, code);
    column->addWidget(new DeskLabel(title, DeskTextStyle(14, 600)));
    QString detail = BudgetFormats::toLocal(t.dateTransaction).toString(QStringLiteral("HH:mm"));
    if (t.wallet)
        detail += QStringLiteral(" · ") + t.wallet->name;
    column->addWidget(new DeskLabel(detail, DeskTextStyle(12, 400, DeskTextTone::muted)));
    line->addWidget(texts, 1);
    // The row uses its wallet's currency, while day totals and the heading use the budget's.
    const QString currency = currencyOf(t);
    const QString amount =
        kMinus + maskAmount(BudgetFormats::frenchAmount(currency, t.montant), hidden) + u' ' + currency;
    line->addWidget(new DeskLabel(amount, DeskTextStyle(14, 700)));
    // These three lists grow together, so one index means the same row in each and in openRow().
    m_rowTitles.append(title);
    m_rowAmounts.append(amount);
    m_ordered.append(t);
    return row;
}

// The application can supply its own row through the links; the code below that check is the
// fallback. Planned rows are left out of m_ordered, so openRow() does not count them.
QWidget* BudgetTransactionsSection::plannedRow(const RecurringTransaction& planned)
{
    const QString code = BudgetTexts::languageCode();
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    const auto& links = BudgetTransactionsLinks::current();
    std::function<void()> open;
    // Opens the list of planned operations, not the tapped one. Without this link `open` stays
    // empty and the fallback row has no tap handler.
    if (links.openPlannedList)
        open = [this] { BudgetTransactionsLinks::current().openPlannedList(this); };
    if (links.plannedRow)
        return links.plannedRow(planned, code, hidden, open);
    // Until the application gives its own row: the description, the day and the amount.
    auto* row = new TapRow(open);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(12);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString title =
        planned.description && !planned.description->trimmed().isEmpty()
            ? *planned.description
            : BudgetTexts::pair(QStringLiteral("Opération prévue"), QStringLiteral("Planned operation"));
    column->addWidget(new DeskLabel(title, DeskTextStyle(14, 600)));
    // The date is taken after the change to local time, since an operation near midnight can fall
    // on another day there. A dash stands for an operation with no next run.
    const QString when = planned.nextRunAt ? appLocale(code == u"fr")
                                                 .toString(BudgetFormats::toLocal(*planned.nextRunAt).date(),
                                                           QStringLiteral("d MMM"))
                                           : QStringLiteral("—");
    column->addWidget(new DeskLabel(when, DeskTextStyle(12, 400, DeskTextTone::muted)));
    line->addWidget(texts, 1);
    line->addWidget(new DeskLabel(
        kMinus + maskAmount(BudgetFormats::frenchAmount(m_devise, planned.montant), hidden) + u' ' + m_devise,
        DeskTextStyle(14, 700, DeskTextTone::muted)));
    return row;
}

void BudgetTransactionsSection::render()
{
    clear();
    renderRows();
    // Rows made after the block was shown are shown at once, not on the next pass of the loop.
    for (int i = 0; i < m_layout->count(); ++i) {
        // Layout items such as stretches have no widget, hence the check.
        if (QWidget* w = m_layout->itemAt(i)->widget())
            w->show();
    }
}

void BudgetTransactionsSection::renderRows()
{
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    const QString code = BudgetTexts::languageCode();
    if (m_shown == Shown::loading) {
        // Loading and error states get the heading without a summary and return before m_data is
        // touched.
        m_layout->addWidget(heading({}));
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->addStretch();
        line->addWidget(new ProgressSpinner(20, QColor(0xFF0A66C2)));
        line->addStretch();
        m_layout->addWidget(box);
        return;
    }
    if (m_shown == Shown::error) {
        m_layout->addWidget(heading({}));
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("budgetTransactionsError"));
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(
            new DeskLabel(BudgetTexts::pair(QStringLiteral("Impossible de charger les opérations."),
                                            QStringLiteral("Unable to load transactions.")),
                          DeskTextStyle(13, 400, DeskTextTone::muted)),
            1);
        line->addWidget(
            new DeskButton({.label = BudgetTexts::pair(QStringLiteral("Réessayer"), QStringLiteral("Retry")),
                            .onPressed = [this] { retry(); }}));
        m_layout->addWidget(box);
        return;
    }
    const BudgetTransactions& data = *m_data;
    QString summary;
    // Counts transactions only: planned operations are not in the number.
    if (!data.transactions.isEmpty())
        summary = QString::number(data.transactions.size()) + QStringLiteral(" · ") +
                  maskAmount(BudgetFormats::frenchAmount(m_devise, data.total), hidden) + u' ' + m_devise;
    m_layout->addWidget(heading(summary));
    if (!data.planned.isEmpty()) {
        m_layout->addWidget(
            dayHeader(BudgetTexts::pair(QStringLiteral("À venir"), QStringLiteral("Upcoming")), {}));
        for (const RecurringTransaction& planned : data.planned) {
            m_layout->addWidget(plannedRow(planned));
            ++m_plannedCount;
        }
    }
    // Shown only if both lists are empty. A budget with planned operations alone ends after its
    // "Upcoming" rows.
    if (data.transactions.isEmpty() && data.planned.isEmpty()) {
        auto* empty = new DeskLabel(
            BudgetTexts::pair(
                QStringLiteral("Aucune opération dans ce budget pour l’instant. Les dépenses de sa "
                               "catégorie et de ses portefeuilles, pendant sa période, apparaîtront ici."),
                QStringLiteral("No transactions in this budget yet. Expenses in its category and "
                               "wallets, during its period, will show here.")),
            DeskTextStyle(13, 400, DeskTextTone::muted));
        empty->setWrap(true);
        m_layout->addWidget(empty);
        m_emptyShown = true;
    }
    // QMap keeps its keys sorted, oldest day first. Within a day the transactions keep the order
    // in which the data gave them.
    QMap<QDate, QList<Transaction>> days;
    for (const Transaction& t : data.transactions)
        days[BudgetFormats::toLocal(t.dateTransaction).date()].append(t);
    const QDate today = BudgetFormats::now().date();
    // Walks the map backwards for newest first: 3, 4 and 5 March come out as 5, 4, 3. The step
    // back comes before the first use because constEnd() points past the last day; with no days
    // the loop does not run.
    for (auto it = days.constEnd(); it != days.constBegin();) {
        --it;
        // The header stands above its rows, so the day is added up first: rows of 200 and 300 give
        // 500.
        double sum = 0;
        for (const Transaction& t : it.value())
            sum += t.montant;
        const QString label = dayLabel(it.key(), today, code);
        const QString total =
            kMinus + maskAmount(BudgetFormats::frenchAmount(m_devise, sum), hidden) + u' ' + m_devise;
        m_layout->addWidget(dayHeader(label, total));
        m_dayLabels.append(label);
        m_dayTotals.append(total);
        for (const Transaction& t : it.value())
            m_layout->addWidget(transactionRow(t));
    }
}

// With 5 March as today, 5 March gives d = 0, 4 March gives 1, and 3 March gives 2 and the long
// form. A later day gives a negative d and also takes the long form. The year is not shown.
QString BudgetTransactionsSection::dayLabel(const QDate& day, const QDate& today, const QString& languageCode)
{
    const bool french = languageCode == u"fr";
    const QLocale locale = appLocale(languageCode == u"fr");
    const qint64 d = day.daysTo(today);
    const QString shortDay = locale.toString(day, QStringLiteral("d MMM"));
    if (d == 0)
        return (french ? QStringLiteral("Aujourd'hui, ") : QStringLiteral("Today, ")) + shortDay;
    if (d == 1)
        return (french ? QStringLiteral("Hier, ") : QStringLiteral("Yesterday, ")) + shortDay;
    QString full = locale.toString(day, QStringLiteral("dddd d MMMM"));
    // French weekday names start in lower case: "mercredi 3 mars" becomes "Mercredi 3 mars". The
    // check keeps an empty text from being indexed.
    if (!full.isEmpty())
        full[0] = full[0].toUpper();
    return full;
}

void BudgetTransactionsSection::openRow(int index)
{
    // An index out of range does nothing, which covers loading and error states, where m_ordered
    // is empty.
    if (index >= 0 && index < m_ordered.size())
        startDetached(edit(m_ordered.at(index)));
}

// Runs detached and outlives the call that started it, so the transaction is taken by value: a
// reference could end while the edit page is still open.
QCoro::Task<void> BudgetTransactionsSection::edit(Transaction transaction)
{
    // A copy of the function, which stays alive across the wait even if the links change
    // meanwhile.
    const auto open = BudgetTransactionsLinks::current().editTransaction;
    if (!open)
        co_return;
    // The block can be destroyed while the edit page is open. The pointer then turns null, and it
    // must be checked after the wait before a member is used.
    QPointer<BudgetTransactionsSection> guard(this);
    bool saved = false;
    try {
        // An exception counts as "not saved" and stops here, as no caller awaits this task.
        saved = co_await open(this, std::move(transaction));
    } catch (...) {
        saved = false; // the edit page shows its own failures
    }
    if (!guard || !saved)
        co_return;
    // Reached only after a save; a cancelled or failed edit starts no request. The block reloads
    // itself first, then asks the live sync for its refresh.
    reload();
    ProviderContainer::current().read(budgetLiveSyncProvider)->refreshSoon();
}
