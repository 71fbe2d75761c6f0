/*
 * Builds the form that edits one stored recurring rule and runs its update and delete requests as
 * coroutines. m_rule stays as it was opened, while m_config, m_time and the amount field take the
 * edits, and save() turns those three into one request body. setBusy() is the gate between the two
 * requests: it takes the button handlers away while one runs and gives them back after a failure.
 * After an await the code checks a QPointer to the sheet before it touches a member, since the
 * sheet can be gone by then.
 */
#include "features/transactions/screens/widgets/edit_recurring_sheet.h"

#include "core/platform/crash_hooks.h"
#include "core/utils/app_error_mapper.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/screens/widgets/filled_text_field.h"
#include "features/transactions/screens/widgets/recurring_delete_question.h"
#include "features/transactions/utils/recurring_rule_texts.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
QString langCode()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

// Falls back to RecurrenceConfig::initial for the start day when the stored repeat makes
// recurrence() throw. The call sits in the constructor's initializer list, where an escaping
// exception would stop the sheet from being built at all.
RecurrenceConfig ruleConfig(const RecurringTransaction& rule)
{
    try {
        return rule.recurrence();
    } catch (const std::exception&) {
        return RecurrenceConfig::initial(rule.startDate);
    }
}
} // namespace

QTime EditRecurringSheet::initialTime(const RecurringTransaction& rule)
{
    // Anchored at the start only, so text after the minutes is ignored: "08:30:00" gives 08:30 and
    // " 7 : 5" gives 07:05. "25:10" matches the pattern but is no valid QTime, so the next run
    // decides.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})"));
    const QRegularExpressionMatch match = pattern.match(rule.time);
    if (match.hasMatch()) {
        const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
        if (time.isValid())
            return time;
    }
    // Seconds are left out here as in setTime(), so that picking the same minute again compares
    // equal in holdsUnsavedInput().
    if (rule.nextRunAt && rule.nextRunAt->isValid())
        return QTime(rule.nextRunAt->toLocalTime().time().hour(),
                     rule.nextRunAt->toLocalTime().time().minute());
    return QTime(0, 0);
}

// The initializers depend on the order of the members in the class: start() is called for
// m_recurrence and reads m_rule and m_time, so these two must stay declared before it.
EditRecurringSheet::EditRecurringSheet(const RecurringTransaction& rule, QWidget* parent)
    : QWidget(parent), m_rule(rule), m_config(ruleConfig(rule)), m_time(initialTime(rule)),
      m_title(new DeskLabel(QString(), DeskTextStyle(18, 700))), m_amount(new FilledTextField(QString())),
      m_timeTile(new DeskButton({.label = QString(),
                                 .icon = QStringLiteral("schedule"),
                                 .onPressed = [this] { startDetached(pickTime()); }})),
      m_recurrence(new RecurrenceField(start(), m_config, false)),
      m_save(new DeskButton({.label = QString(), .icon = QString(), .onPressed = {}, .primary = true})),
      m_delete(new DeskButton({.label = QString(),
                               .icon = QStringLiteral("delete_outline"),
                               .onPressed = {},
                               .primary = false,
                               .danger = true}))
{
    setObjectName(QStringLiteral("editRecurringSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_title);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_amount, 1);
    m_timeTile->setObjectName(QStringLiteral("editRecurringTime"));
    m_timeTile->setMinimumHeight(52);
    row->addWidget(m_timeTile);
    column->addLayout(row);
    m_amount->setSuffix(recurringCurrency(rule));
    // Spaces are dropped because the filter below keeps only digits, dots and commas. It reacts to
    // typing and not to this setText().
    m_amount->input()->setText(formatRecurringAmount(rule.montant).remove(u' '));
    m_amount->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Typing "1x2,5" leaves "12,5". setText() does not emit textEdited, so the handler does not
    // call itself, but it does move the cursor to the end; clean text therefore returns early.
    connect(m_amount->input(), &QLineEdit::textEdited, this, [this](const QString& text) {
        static const QRegularExpression other(QStringLiteral("[^0-9.,]"));
        if (!text.contains(other))
            return;
        QString kept = text;
        kept.remove(other);
        m_amount->input()->setText(kept);
    });

    // An empty value keeps the last config, because save() needs one to send. The signal marks the
    // repeat as changed without comparing, and the flag is not reset when the old repeat is picked
    // again.
    connect(m_recurrence, &RecurrenceField::configChanged, this,
            [this](const std::optional<RecurrenceConfig>& rule) {
                if (rule)
                    m_config = *rule;
                m_repeatPicked = true;
            });
    column->addWidget(m_recurrence);

    m_save->setObjectName(QStringLiteral("editRecurringSave"));
    m_save->setMinimumHeight(40);
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A child of the save button, which owns it; setBusy() finds it there by type.
    auto* spinner = new ProgressSpinner(16, Qt::white, 2, m_save);
    spinner->setObjectName(QStringLiteral("editRecurringSaveSpinner"));
    spinner->hide();
    column->addWidget(m_save);
    m_delete->setObjectName(QStringLiteral("editRecurringDelete"));
    column->addWidget(m_delete, 0, Qt::AlignHCenter);
    // Both buttons were built with empty handlers; this call gives them their real ones.
    setBusy(false);
    refresh();
    // Read back from the field, so that holdsUnsavedInput() compares text with text: 12 retyped as
    // 12.0 counts as a change.
    m_openingAmount = m_amount->input()->text();
}

// False while a request runs, whatever has been edited. The time is compared with the untouched
// m_rule, so moving it back to its old value no longer counts as a change of time.
bool EditRecurringSheet::holdsUnsavedInput() const
{
    return !m_busy &&
           (m_repeatPicked || m_time != initialTime(m_rule) || m_amount->input()->text() != m_openingAmount);
}

QDateTime EditRecurringSheet::start() const
{
    return QDateTime(m_rule.startDate, m_time);
}

void EditRecurringSheet::setTime(QTime time)
{
    // m_time must be set before start() is read for the recurrence field, or the field would get
    // the old time.
    m_time = QTime(time.hour(), time.minute());
    m_recurrence->setDate(start());
    refresh();
}

void EditRecurringSheet::refresh()
{
    const bool french = UiLanguage::isFrench();
    m_title->setText(recurringRuleTitle(m_rule, langCode()));
    m_amount->setCaption(french ? QStringLiteral("Montant") : QStringLiteral("Amount"));
    // The member is typed QAbstractButton; the cast here and those on m_delete hold because the
    // constructor makes both as DeskButton.
    static_cast<DeskButton*>(m_timeTile)->setLabel(start().toString(QStringLiteral("HH:mm")));
    m_save->setLabel(m_busy ? QString() : (french ? QStringLiteral("Enregistrer") : QStringLiteral("Save")));
    static_cast<DeskButton*>(m_delete)->setLabel(french ? QStringLiteral("Supprimer la récurrence")
                                                        : QStringLiteral("Delete recurrence"));
}

// Sets the flag first, since refresh() reads it to blank the save label under the spinner.
void EditRecurringSheet::setBusy(bool busy)
{
    m_busy = busy;
    if (busy) {
        m_save->setOnPressed({});
        static_cast<DeskButton*>(m_delete)->setOnPressed({});
    } else {
        m_save->setOnPressed([this] { startDetached(save()); });
        static_cast<DeskButton*>(m_delete)->setOnPressed([this] { startDetached(deleteRule()); });
    }
    if (auto* spinner = m_save->findChild<ProgressSpinner*>()) {
        spinner->setVisible(busy);
        // The spinner is in no layout, so it is centred by hand: 16 wide in a button 200 wide puts
        // it at x = 92.
        spinner->move((m_save->width() - spinner->width()) / 2, (m_save->height() - spinner->height()) / 2);
    }
    refresh();
}

void EditRecurringSheet::showError(const QString& message)
{
    ZelkSnackBar::show(this, message, ZelkSnackBar::Tone::Error);
}

QCoro::Task<void> EditRecurringSheet::pickTime()
{
    QPointer<EditRecurringSheet> self = this;
    auto picking = showAppTimePicker(this, m_time);
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    setTime(*picked);
}

QCoro::Task<void> EditRecurringSheet::save()
{
    if (m_busy)
        co_return;
    // "1 234,50" is read as 1234.50. "1.234,5" turns into "1.234.5" and is refused, as are empty
    // text and 0; the negated comparison also refuses NaN.
    QString text = m_amount->text();
    text.remove(u' ');
    text.replace(u',', u'.');
    bool ok = false;
    const double amount = text.toDouble(&ok);
    if (!ok || !(amount > 0)) {
        showError(UiLanguage::isFrench() ? QStringLiteral("Montant invalide")
                                         : QStringLiteral("Invalid amount"));
        co_return;
    }
    QPointer<EditRecurringSheet> self = this;
    // Set before the first await, so a second save() or a deleteRule() started meanwhile stops at
    // its own guard.
    setBusy(true);
    QJsonObject body{{QStringLiteral("montant"), amount}};
    const QJsonObject rule = m_config.toApiJson(start(), false);
    // The repeat's fields go into the same flat object as the amount; insert() replaces a key that
    // is already there.
    for (auto it = rule.begin(); it != rule.end(); ++it)
        body.insert(it.key(), it.value());
    const auto service = ProviderContainer::current().read(recurringTransactionServiceProvider);
    const qint64 id = m_rule.id;
    // Keeping the exception lets the single self check below cover success and failure alike,
    // before any member is used.
    std::exception_ptr failure;
    try {
        auto updating = service->update(id, body);
        co_await std::move(updating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // On success the sheet stays busy until it is closed, so neither request can be started again.
    // On failure the edits stay and the buttons come back.
    if (!failure) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(true);
        co_return;
    }
    showError(AppErrorMapper::toUserMessage(failure, langCode()));
    setBusy(false);
}

QCoro::Task<void> EditRecurringSheet::deleteRule()
{
    if (m_busy)
        co_return;
    QPointer<EditRecurringSheet> self = this;
    // Named: a temporary inside co_await is destroyed twice by this compiler.
    const ConfirmDialog::Spec question = recurrenceDeleteQuestion(UiLanguage::isFrench());
    auto asking = showConfirmDialog(this, question);
    const bool confirmed = co_await std::move(asking);
    // m_busy is checked a second time because the sheet is not busy while the question is open,
    // and a save may have begun in between.
    if (!self || !confirmed || m_busy)
        co_return;
    setBusy(true);
    const auto service = ProviderContainer::current().read(recurringTransactionServiceProvider);
    const qint64 id = m_rule.id;
    std::exception_ptr failure;
    try {
        auto deleting = service->del(id);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(true);
        co_return;
    }
    showError(AppErrorMapper::toUserMessage(failure, langCode()));
    setBusy(false);
}

void EditRecurringSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
