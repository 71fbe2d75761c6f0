/*
 * Shows a form that records interest on one wallet, as a single income or, when a repeat rule is
 * set, as a recurring one. The pickers and the repeat field write to m_dateTime and m_rule, and
 * refresh() carries these back to the widgets. submit() checks the amount, copies the form into
 * local variables, makes the server calls and then closes the sheet with the outcome or shows an
 * error. The sheet may be destroyed while a coroutine waits, so members are touched again only
 * after a QPointer check.
 */
#include "features/transactions/widgets/add_interest_sheet.h"

#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/message_host.h"
#include "core/utils/app_error_mapper.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/services/recurring_transaction_service.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/transaction_type_kind.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "features/wallets/utils/wallet_amount_input.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_window_header.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
QDateTime localNow()
{
    // The registered platform clock supplies both the instant and the zone; the system time serves
    // when there is none.
    if (const auto clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

// A failure of our own, whose text the user reads as it stands.
struct InterestFailure : std::runtime_error {
    explicit InterestFailure(QString message) : std::runtime_error("interest"), text(std::move(message)) {}
    // The sentence shown, already in the user's language; what() merely says "interest".
    QString text;
};

// The field has no parent yet; the sheet becomes its owner when a layout takes it in.
QLineEdit* field(const QString& objectName, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    return edit;
}

DeskLabel* fieldLabel(const QString& text)
{
    return new DeskLabel(text, DeskTextStyle(13, 600));
}
} // namespace

QCoro::Task<std::optional<AddInterestResult>> AddInterestSheet::show(QWidget* context, const Wallet& wallet)
{
    // The parameter is a reference, so the builder keeps its own copy of the wallet for whenever
    // the sheet is created.
    std::function<QWidget*()> builder = [wallet] { return new AddInterestSheet(wallet); };
    const std::optional<int> saved =
        co_await showZelkSheet<int>(std::move(builder), context, {.maxWidth = 520});
    // No value means that the sheet was closed without saving. Otherwise the number is the enum
    // value that submit() popped as an int, and both sides must keep to that type.
    if (!saved)
        co_return std::nullopt;
    co_return AddInterestResult(*saved);
}

// Some initialisers rely on earlier members: t() reads m_french, and the repeat field takes
// m_dateTime. These two must be initialised before their users, which follows the order of
// declaration in the class.
AddInterestSheet::AddInterestSheet(Wallet wallet, QWidget* parent)
    : QWidget(parent), m_wallet(std::move(wallet)), m_french(UiLanguage::isFrench()),
      m_languageCode(m_french ? QStringLiteral("fr") : QStringLiteral("en")), m_dateTime(localNow()),
      m_amount(field(QStringLiteral("interestAmount"), QStringLiteral("0"))),
      m_amountErrorLabel(new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::danger))),
      m_date(new DeskButton({.icon = QStringLiteral("calendar_today"),
                             .onPressed = [this] { startDetached(pickDateTime()); }})),
      m_repeat(new RecurrenceField(m_dateTime, std::nullopt, true)),
      m_note(field(QStringLiteral("interestNote"), t("q3_interest"))),
      m_save(new DeskButton({.primary = true}))
{
    setObjectName(QStringLiteral("addInterestSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(t("add_interest_2")));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(8);
    auto* intro =
        new DeskLabel(m_french ? QStringLiteral("Montant crédité par votre banque sur %1.").arg(m_wallet.name)
                               : QStringLiteral("Amount credited by your bank to %1.").arg(m_wallet.name),
                      DeskTextStyle(14, 400, DeskTextTone::muted));
    intro->setObjectName(QStringLiteral("interestIntro"));
    intro->setWrap(true);
    body->addWidget(intro);
    body->addSpacing(8);

    body->addWidget(fieldLabel(t("amount_2")));
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(new DeskLabel(m_wallet.devise, DeskTextStyle(15, 700, DeskTextTone::muted)));
    body->addLayout(amountRow);
    m_amountErrorLabel->setObjectName(QStringLiteral("interestAmountError"));
    // A hidden label takes no room in the layout; setAmountError shows it once there is a text.
    m_amountErrorLabel->hide();
    body->addWidget(m_amountErrorLabel);
    body->addSpacing(6);

    body->addWidget(fieldLabel(t("date_2")));
    m_date->setObjectName(QStringLiteral("interestDate"));
    body->addWidget(m_date, 0, Qt::AlignLeft);
    body->addSpacing(6);

    // The shared repeat field: it also notes a one-off interest dated on a later day.
    m_repeat->setObjectName(QStringLiteral("interestRepeat"));
    // The chosen rule goes to m_rule, which submit() and lastSelectableDay() read, and returns to
    // the field through refresh().
    connect(m_repeat, &RecurrenceField::configChanged, this,
            [this](const std::optional<RecurrenceConfig>& rule) { setRule(rule); });
    body->addWidget(m_repeat);
    body->addSpacing(6);

    body->addWidget(fieldLabel(t("note_optional")));
    body->addWidget(m_note);
    body->addSpacing(12);
    m_save->setObjectName(QStringLiteral("interestSave"));
    DeskKeyboard::markMainAction(m_save);
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(m_save);
    column->addLayout(body);

    // textEdited reports typing and pasting but not setText, so the corrections made in this
    // handler do not call it again.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!isInterestAmountInput(text)) {
            // Refused input is undone by putting back the last accepted text, which is why
            // m_lastAmount is updated after each accepted edit.
            m_amount->setText(m_lastAmount);
            return;
        }
        const AmountEdit edit = formatInterestAmountEdit(text, m_amount->cursorPosition());
        m_lastAmount = edit.text;
        if (edit.text != text)
            m_amount->setText(edit.text);
        // Must follow setText, which sends the cursor to the end; the formatter has computed where
        // the cursor belongs in the new text.
        m_amount->setCursorPosition(edit.cursor);
        // The error described the previous text, so it goes away with the first accepted edit.
        setAmountError(QString());
    });
    connect(m_note, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Sentences start with a capital.
        if (!text.isEmpty() && text[0].isLower()) {
            // Saved because setText moves the cursor to the end. The capital replaces one
            // character by one, so the old position still fits.
            const int cursor = m_note->cursorPosition();
            m_note->setText(text[0].toUpper() + text.mid(1));
            m_note->setCursorPosition(cursor);
        }
    });
    // Waits for the event loop, since the sheet is not on screen during its constructor. With the
    // field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_amount, [amount = m_amount] { amount->setFocus(); });
    // Gives the date and save buttons their labels and handlers for the first time.
    refresh();
}

QString AddInterestSheet::t(const char* key) const
{
    // The language is the one read at construction, so the texts of an open sheet stay in a single
    // language.
    return zelkText(m_french, QString::fromLatin1(key));
}

QString AddInterestSheet::repeatText() const
{
    return m_rule ? m_repeat->detailText() : m_repeat->trailingText();
}

// Run after each change of the date, the rule or the busy state, so that the widgets never have to
// be updated one by one elsewhere.
void AddInterestSheet::refresh()
{
    m_date->setLabel(m_dateTime.toString(QStringLiteral("dd/MM/yyyy, HH:mm")));
    m_repeat->setDate(m_dateTime);
    m_repeat->setConfig(m_rule);
    // While busy, both buttons get an empty handler, so neither a second save nor a date dialog
    // can be started from them.
    setDeskButtonBusy(
        m_save, m_busy, t("save_2"), m_busy ? std::function<void()>() : [this] { startDetached(submit()); });
    m_date->setOnPressed(m_busy ? std::function<void()>() : [this] { startDetached(pickDateTime()); });
}

void AddInterestSheet::setDateTime(const QDateTime& dateTime)
{
    m_dateTime = dateTime;
    refresh();
}

void AddInterestSheet::setRule(std::optional<RecurrenceConfig> rule)
{
    m_rule = std::move(rule);
    refresh();
}

QDate AddInterestSheet::lastSelectableDay() const
{
    // A single interest cannot be dated after today, while a repeated one may start on a later
    // day. Today is read anew at each call, in case the sheet stays open past midnight.
    return m_rule ? QDate(2100, 1, 1) : localNow().date();
}

void AddInterestSheet::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void AddInterestSheet::setAmountError(const QString& text)
{
    // The text is also kept as a member, beside the label that displays it.
    m_amountErrorText = text;
    m_amountErrorLabel->setText(text);
    m_amountErrorLabel->setVisible(!text.isEmpty());
}

QCoro::Task<void> AddInterestSheet::pickDateTime()
{
    if (m_busy)
        co_return;
    // The sheet may be closed while a dialog is open; this pointer then turns null, and the
    // coroutine ends without touching it.
    QPointer<AddInterestSheet> self = this;
    // The bounds use the zone of the current value, so that they are compared with it in the same
    // local time; the last day is open until 23:59.
    const QDateTime first(QDate(2000, 1, 1), QTime(0, 0), m_dateTime.timeZone());
    const QDateTime last(lastSelectableDay(), QTime(23, 59), m_dateTime.timeZone());
    const QDateTime initial = m_dateTime;
    const std::optional<QDateTime> day = co_await showCalendarPickerDialog(this, first, initial, last);
    // Leaving the calendar without a choice keeps the old date and skips the time picker.
    if (!self || !day)
        co_return;
    const std::optional<QTime> time = co_await showAppTimePicker(this, m_dateTime.time());
    if (!self)
        co_return;
    const QTime kept = m_dateTime.time();
    // Leaving the time picker still applies the new day, with the previous time cut to the minute:
    // 14:35:20 becomes 14:35:00.
    const QTime chosen = time ? *time : QTime(kept.hour(), kept.minute());
    setDateTime(QDateTime(day->date(), chosen, m_dateTime.timeZone()));
}

QCoro::Task<void> AddInterestSheet::submit()
{
    // A press already queued when the first one was accepted ends here, as the flag is set before
    // the first wait.
    if (m_busy)
        co_return;
    const std::optional<double> amount = interestAmountValue(m_amount->text());
    // Text that gives no number and a number that is not above 0 get different messages. Both end
    // before the form is locked, so the user can correct the field at once.
    if (!amount) {
        setAmountError(t("invalid_amount_2"));
        co_return;
    }
    if (*amount <= 0) {
        setAmountError(t("amount_must_be_greater_than_0"));
        co_return;
    }
    setAmountError(QString());
    // Has to come before the first co_await: from there on the event loop runs again and could
    // deliver another press.
    setBusy(true);
    QPointer<AddInterestSheet> self = this;
    // Everything needed after the first wait is copied here. The calls then work on the values as
    // they were at the press and can finish even if the sheet is gone.
    const bool french = m_french;
    const QString languageCode = m_languageCode;
    const Wallet wallet = m_wallet;
    const QDateTime when = m_dateTime;
    const std::optional<RecurrenceConfig> rule = m_rule;
    const QString note = m_note->text().trimmed();
    // A blank note is sent as no description instead of an empty one.
    const std::optional<QString> description = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
    std::optional<AddInterestResult> result;
    // A failure is stored and treated after the block, so that the check on the sheet comes before
    // any message.
    std::exception_ptr failure;
    try {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        if (!userId)
            throw InterestFailure(french ? QStringLiteral("Utilisateur non connecté")
                                         : QStringLiteral("User not logged in"));
        TransactionApiService api;
        const std::optional<QString> incomeKind = QStringLiteral("income");
        QCoro::Task<QList<TransactionCategory>> categoriesCall = api.getTransactionCategories(incomeKind);
        const QList<TransactionCategory> categories = co_await std::move(categoriesCall);
        // The category is found by its code, not its translated name, among the income categories.
        // Its absence stops the save before anything is created.
        const auto category =
            std::find_if(categories.cbegin(), categories.cend(),
                         [](const TransactionCategory& c) { return c.code == QStringLiteral("interest"); });
        if (category == categories.cend())
            throw InterestFailure(
                zelkText(french, QStringLiteral("the_interest_category_is_missing_the_server")));
        QCoro::Task<QList<TransactionType>> typesCall = api.getTransactionTypes();
        const QList<TransactionType> types = co_await std::move(typesCall);
        // Only a type that reads as an income: never the first type of the list, which may be a transfer.
        const auto type = std::find_if(types.cbegin(), types.cend(), [](const TransactionType& candidate) {
            return isIncomeType(candidate);
        });
        if (type == types.cend())
            throw InterestFailure(
                french ? QStringLiteral("Le type Revenu est introuvable. Le serveur doit être mis à jour.")
                       : QStringLiteral("The Income type is missing. The server needs to be updated."));
        // The rule alone decides between the two calls. Both receive the same amount, date,
        // wallet, type, category and description.
        if (!rule) {
            NewTransaction income;
            income.userId = *userId;
            income.typeId = type->id;
            income.montant = *amount;
            income.dateTransaction = when;
            income.walletId = wallet.id;
            income.description = description;
            income.categorieId = category->id;
            QCoro::Task<Transaction> call = api.createTransaction(income);
            co_await std::move(call);
            // Set after the call has returned, so a call that throws leaves the result empty and
            // leads to the error path.
            result = AddInterestResult::recorded;
        } else {
            const auto recurring = ProviderContainer::current().read(recurringTransactionServiceProvider);
            RecurringCreateOptions options;
            options.categorieId = category->id;
            QCoro::Task<std::optional<RecurringTransaction>> call =
                recurring->create(description, *rule, when, type->id, wallet.id, *amount, options);
            co_await std::move(call);
            result = AddInterestResult::scheduled;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the sheet gone, neither success nor failure is reported, although the server may have
    // recorded the interest.
    if (!self)
        co_return;
    // The form stays locked on success, so the same interest cannot be sent twice while the sheet
    // closes.
    if (result) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(int(*result)));
        co_return;
    }
    // Unlocks the form with its entries intact, so that the user can try again.
    setBusy(false);
    QString message;
    try {
        // The stored exception cannot be null here, because the block above ends either with a
        // result or with a throw. Throwing it again sorts it by type: our own sentences are shown
        // as they are, the rest goes through the mapper.
        std::rethrow_exception(failure);
    } catch (const InterestFailure& own) {
        message = own.text;
    } catch (...) {
        message = AppErrorMapper::toUserMessage(
            failure, languageCode,
            ErrorFallback{.en = QStringLiteral("Unable to record the interest."),
                          .fr = QStringLiteral("Impossible d'enregistrer les intérêts.")});
    }
    FloatingMessageBar::show(this, FloatingMessage{.text = message, .isError = true});
}
