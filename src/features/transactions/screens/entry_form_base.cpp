/*
 * Keeps the state that the entry forms share and carries a submission from the button press to
 * leaving the page. The setters for the date and the repeat rule store the value and call
 * refresh(), which pushes the state into the widgets and arms the submit button only while
 * canProceed() holds. submit() starts runSubmit(), which gathers the user, amount, type and rule
 * and then awaits the derived form's save(). The form may be destroyed during an await, so the
 * coroutines hold a QPointer and test it before touching members again.
 */
#include "features/transactions/screens/entry_form_base.h"

#include "core/localization/text_tables.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/desktop_transaction_form_frame.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_messages.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/picked_copies.h"
#include "features/transactions/utils/recurrence_helpers.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/wallet_icon.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The 5 px margins leave the child a square of size minus 10, which is the glyph size
// walletLeading() computes: 20 px inside a square of 30.
class TintedSquare : public QWidget {
  public:
    TintedSquare(QWidget* child, int size) : QWidget(nullptr)
    {
        setFixedSize(size, size);
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(5, 5, 5, 5);
        box->addWidget(child, 0, Qt::AlignCenter);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = DeskPalette::accent();
        tint.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// The frames of a closing dialog: two turns of the event loop.
QCoro::Task<void> nextFrames()
{
    // The single-shot timer stops after each timeout, so it is started again before each await.
    // The two rounds of 16 ms add up to about 32 ms.
    QTimer timer;
    timer.setSingleShot(true);
    for (int i = 0; i < 2; ++i) {
        timer.start(16);
        co_await timer;
    }
}
} // namespace

// The widgets start without a parent and are not laid out here; a layout that takes them also
// gives them their owner. refresh() is not called either: it needs canProceed(), which is pure
// virtual until the derived form is constructed. The first texts and the submit action therefore
// wait for a later refresh().
EntryFormBase::EntryFormBase(EntryKind kind, QString tourPrefix, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_tourPrefix(std::move(tourPrefix)), m_amount(new EntryAmountField),
      m_dateSelector(new EntrySelector([this] { startDetached(showDateDialog()); })),
      m_description(newDescriptionField()),
      m_attachmentsField(
          new AttachmentsField({}, [this](const QList<LocalAttachment>& list) { setAttachments(list); })),
      m_repeat(new RecurrenceField(entryNow(), std::nullopt, true)),
      m_submit(new DesktopFormSubmit(QString())), m_selectedDate(entryNow())
{
    m_amount->setObjectName(anchor(QStringLiteral("-amount")));
    connect(m_amount, &EntryAmountField::edited, this, [this] { refresh(); });
    m_dateSelector->setObjectName(QStringLiteral("dateSelector"));
    m_dateSelector->setLeading(new DeskGlyph(QStringLiteral("calendar_today"), 16, DeskTextTone::muted));
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_repeat->setObjectName(anchor(QStringLiteral("-repeat")));
    connect(m_repeat, &RecurrenceField::configChanged, this,
            [this](const std::optional<RecurrenceConfig>& rule) { setRecurrence(rule); });
    m_submit->setObjectName(anchor(QStringLiteral("-submit")));
    m_attachmentsField->setObjectName(QStringLiteral("entryAttachments"));
}

QPlainTextEdit* EntryFormBase::newDescriptionField()
{
    auto* field = new QPlainTextEdit;
    // Tab moves on to the next field instead of typing a tab character into the note.
    field->setTabChangesFocus(true);
    field->setFont(AppFonts::text(14));
    const int line = field->fontMetrics().lineSpacing();
    // Three text lines plus 22 px for the surroundings of the text: a line spacing of 20 gives a
    // height of 82.
    field->setFixedHeight(3 * line + 22);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit{border-radius:12px;padding:4px 6px;}"));
    return field;
}

QWidget* EntryFormBase::sectionLabel(const QString& text, const QString& name)
{
    auto* label = new DeskLabel(text, DeskTextStyle(12, 600, DeskTextTone::muted));
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QWidget* EntryFormBase::labelled(QWidget* label, QWidget* field, const QString& anchorName)
{
    auto* box = new QWidget;
    if (!anchorName.isEmpty())
        box->setObjectName(anchorName);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label);
    column->addWidget(field);
    return box;
}

QWidget* EntryFormBase::walletLeading(const std::optional<Wallet>& wallet, int size)
{
    const qreal glyph = size - 10;
    if (!wallet)
        return new DeskGlyph(QStringLiteral("account_balance_wallet"), 18, DeskTextTone::muted, size);
    return new TintedSquare(new WalletIcon(wallet->iconKey(), glyph, DeskPalette::accent()), size);
}

QString EntryFormBase::walletBalanceLine(const Wallet& wallet)
{
    return formatZelkAmount(wallet.devise, wallet.montant) + u' ' + wallet.devise;
}

void EntryFormBase::setSelectedDate(const QDateTime& date)
{
    QDateTime whole = date;
    // Only hour and minute are kept, so 14:35:42 becomes 14:35:00. Setting m_dateEdited also stops
    // followClockOnResume() from replacing the date and makes the form count as holding input.
    whole.setTime(QTime(date.time().hour(), date.time().minute()));
    m_selectedDate = whole;
    m_dateEdited = true;
    refresh();
}

void EntryFormBase::setRecurrence(const std::optional<RecurrenceConfig>& rule)
{
    m_recurrence = rule;
    refresh();
}

std::optional<RecurrenceConfig> EntryFormBase::effectiveRule() const
{
    return effectiveRecurrence(m_recurrence, m_selectedDate);
}

EntryFormBase::~EntryFormBase()
{
    // Until handOverAttachments() has run, the form owns the picked copies and must delete them.
    // Afterwards they belong to the save, which may still need them once the page has closed.
    if (!m_attachmentsHandedOver)
        PickedCopies::remove(m_attachments);
}

QList<LocalAttachment> EntryFormBase::handOverAttachments()
{
    // From here on the destructor leaves the files alone. The list itself stays in the form, so
    // the field goes on showing it.
    m_attachmentsHandedOver = true;
    return m_attachments;
}

void EntryFormBase::setAttachments(const QList<LocalAttachment>& attachments)
{
    // The field keeps nothing itself: it shows what the form holds.
    m_attachments = attachments;
    m_attachmentsField->setAttachments(attachments);
}

QString EntryFormBase::descriptionText() const
{
    return m_description->toPlainText();
}

void EntryFormBase::setDescriptionText(const QString& text)
{
    // setPlainText() emits textChanged at once. The flag is up during that time, so a handler that
    // reads it can tell a text set by the program from one typed by the user.
    m_settingDescription = true;
    m_description->setPlainText(text);
    QTextCursor cursor = m_description->textCursor();
    // setPlainText() puts the cursor back at the start; moving it to the end lets the user go on
    // typing after the text.
    cursor.movePosition(QTextCursor::End);
    m_description->setTextCursor(cursor);
    m_settingDescription = false;
}

QString EntryFormBase::languageCode() const
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

void EntryFormBase::refresh()
{
    // Safe to call after any change of state, since it derives everything from the members. The
    // submit button gets an empty action while canProceed() is false, so a derived form must call
    // this whenever something that canProceed() reads has changed.
    const bool french = UiLanguage::isFrench();
    m_dateSelector->setText(entryDateText(m_selectedDate, french, m_shortDate));
    m_repeat->setDate(m_selectedDate);
    m_repeat->setConfig(m_recurrence);
    m_submit->setLoading(m_isSubmitting);
    m_submit->setOnPressed(canProceed() ? std::function<void()>([this] { submit(); })
                                        : std::function<void()>());
}

void EntryFormBase::retranslate()
{
    m_description->setPlaceholderText(UiLanguage::text(QStringLiteral("add_a_note_optional")));
}

void EntryFormBase::changeEvent(QEvent* event)
{
    // The fixed texts come first, then refresh() rewrites the date, whose month name also depends
    // on the language.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
    QWidget::changeEvent(event);
}

bool EntryFormBase::holdsUnsavedInput() const
{
    // Before the first show there is no opening amount to compare with, so nothing counts as
    // input. A running save is not unsaved input either, but after a failed one m_isSubmitting is
    // false again and the same fields count once more.
    if (!m_openingAmount || m_isSubmitting || m_saved)
        return false;
    // Amount and description are compared with their opening values, not with empty: a form opened
    // with 12 in the amount holds no input until that text differs.
    return m_picked || m_dateEdited || m_recurrence || !m_attachments.isEmpty() ||
           m_amount->text() != *m_openingAmount || descriptionText() != m_openingDescription ||
           holdsOwnInput();
}

void EntryFormBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The snapshot is taken on the first show only. Taking it again when a hidden page returns
    // would turn what the user typed meanwhile into the opening value and lose the unsaved state.
    if (!m_openingAmount) {
        m_openingAmount = m_amount->text();
        m_openingDescription = descriptionText();
    }
    if (m_tourScheduled || m_tourId.isEmpty())
        return;
    m_tourScheduled = true;
    QPointer<EntryFormBase> self = this;
    // The delay of zero lets the current event finish before the tour looks for its widgets.
    // m_tourScheduled keeps a later show from starting it again, and an id without a tour starts
    // nothing.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        if (const std::optional<TutorialTour> tour = tutorialTourById(self->m_tourId))
            startDetached(TutorialService::instance().maybeShow(self, *tour));
    });
    m_amount->field()->setFocus();
}

void EntryFormBase::requestTour(const QString& tourId)
{
    m_tourId = tourId;
}

void EntryFormBase::followClockOnResume()
{
    // Passing this as the context ends the connection together with the form. The date is checked
    // at each return, so one chosen later also stops the updates.
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && !m_dateEdited) {
            m_selectedDate = entryNow();
            refresh();
        }
    });
}

QCoro::Task<std::optional<QDateTime>> EntryFormBase::pickDateTime(QWidget* context, QDateTime initial,
                                                                  QDateTime first, QDateTime last)
{
    // The function is static, so the widget to watch is the context: if it goes while a dialog is
    // open, the answer is dropped.
    QPointer<QWidget> self = context;
    const std::optional<QDateTime> day = co_await showCalendarPickerDialog(context, first, initial, last);
    if (!self || !day)
        co_return std::nullopt;
    // Gives the calendar time to leave the screen before the time dialog opens. The context may go
    // during this wait too, hence the second test.
    co_await nextFrames();
    if (!self)
        co_return std::nullopt;
    const std::optional<QTime> time =
        co_await showAppTimePicker(context, QTime(initial.time().hour(), initial.time().minute()));
    if (!self)
        co_return std::nullopt;
    // Dismissing the time dialog does not cancel the day: with an initial time of 14:35 and 3 May
    // picked, the result is 3 May at 14:35.
    const QTime chosen = time ? *time : initial.time();
    // Only the date of the calendar's answer is used; the zone comes from the initial value, so
    // the form's date does not change zone.
    co_return QDateTime(day->date(), QTime(chosen.hour(), chosen.minute()), initial.timeZone());
}

QCoro::Task<void> EntryFormBase::showDateDialog()
{
    QPointer<EntryFormBase> self = this;
    // Copied before the dialogs open, so the limits and the starting value stay the same even if
    // the form's date changes while they are up.
    const QDateTime former = m_selectedDate;
    const QDateTime first(QDate(2000, 1, 1), QTime(0, 0), former.timeZone());
    const QDateTime last(QDate(2100, 1, 1), QTime(0, 0), former.timeZone());
    const std::optional<QDateTime> chosen = co_await pickDateTime(this, former, first, last);
    if (self && chosen)
        self->setSelectedDate(*chosen);
}

void EntryFormBase::submit()
{
    // submit() is public and can be called without the button, so the button's condition is tested
    // again. The task runs up to its first suspension before returning here, so m_isSubmitting is
    // already set and a second call is ignored.
    if (m_isSubmitting || !canProceed())
        return;
    startDetached(runSubmit());
}

std::optional<QString> EntryFormBase::knownRefusal(const std::exception_ptr&) const
{
    // By default no failure is recognised, and each one goes to the general error mapper.
    return std::nullopt;
}

QCoro::Task<void> EntryFormBase::runSubmit()
{
    QPointer<EntryFormBase> self = this;
    // The flag goes up before the first await, and the refresh shows the button as loading.
    m_isSubmitting = true;
    refresh();
    // Read once, so the closing message keeps the language in which the save began.
    const bool french = UiLanguage::isFrench();
    try {
        const auto storage = ProviderContainer::current().read(authStorageServiceProvider);
        const std::optional<qint64> userId = storage ? co_await storage->getUserId() : std::nullopt;
        if (!self)
            co_return;
        // Thrown inside the try block, so a missing user takes the same road as any other failure:
        // a message, then the form is usable again.
        if (!userId)
            throw AppException(QStringLiteral("User not logged in"));
        const double amount = requireAmountInput(m_amount->text());
        TransactionApiService api;
        const QList<TransactionType> types = co_await api.getTransactionTypes();
        if (!self)
            co_return;
        const TransactionType type = requireEntryType(m_kind, types);
        // Computed once, so the save and the message that follows speak of the same rule.
        const std::optional<RecurrenceConfig> rule = effectiveRule();
        co_await save(*userId, amount, type, rule);
        if (!self)
            co_return;
        // Set before m_isSubmitting is cleared. Otherwise holdsUnsavedInput() would report the
        // saved fields as unsaved between here and the page closing.
        m_saved = true;
        const QString text = entrySavedText(m_kind, rule, m_selectedDate, french);
        // A one-time rule means that the entry was planned for a later day, which has its own
        // notice. No rule or a repeating one gets the plain status message.
        if (rule && rule->frequency == RecurrenceFrequency::once)
            showPlannedSnackBar(this, text, french);
        else
            showEntryStatus(this, text, false);
        const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
        // A page that cannot be popped is not closed by going back, so its form is reset before
        // the app goes home.
        const bool canPop = router->canPop();
        if (!canPop)
            resetBeforeHome();
        m_isSubmitting = false;
        refresh();
        // Leaving waits for the next turn of the event loop, so the page is not removed while this
        // coroutine is still running in it. If the form goes first, the timer is dropped with it.
        // The router is asked again because its stack may have changed in between.
        QTimer::singleShot(0, this, [canPop] {
            const std::shared_ptr<Router> shown = ProviderContainer::current().read(routerProvider);
            if (canPop && shown->canPop()) {
                shown->pop();
                return;
            }
            ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(0);
            shown->go(QStringLiteral("/"));
        });
        // Success ends here; the lines after the handlers serve failures only.
        co_return;
    } catch (const NoMatchingTypeError&) {
        if (self)
            showEntryStatus(this, zelkText(french, NoMatchingTypeError::kTextKey), true);
    } catch (...) {
        // Comes after the specific handler, which has a text of its own. The derived form is asked
        // first through knownRefusal(), and the general mapper speaks only when it returns
        // nothing.
        const std::exception_ptr error = std::current_exception();
        if (self) {
            const std::optional<QString> known = knownRefusal(error);
            showEntryStatus(this, known ? *known : AppErrorMapper::toUserMessage(error, languageCode()),
                            true);
        }
    }
    if (!self)
        co_return;
    // Releases the form after a failure, with the input still in place, so the user can try again.
    m_isSubmitting = false;
    refresh();
}
