#pragma once
// What the three entry forms share: the amount field, the date selector with
// its calendar and time dialogs, the description box, the attachments, the
// repeat tile, the submit bar with its busy flag, the status messages, and
// the road of a save (a one-off entry handed to the optimistic submission, or
// a repeat rule created on the server), ending with the page closed.
#include "features/transactions/models/local_attachment.h"
#include "features/transactions/models/recurrence_config.h"
#include "features/transactions/models/transaction_type.h"
#include "features/transactions/screens/entry_form_rules.h"
#include "features/wallets/models/wallet.h"
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <optional>

class AttachmentsField;
class DesktopFormSubmit;
class EntryAmountField;
class RecurrenceField;
class EntrySelector;
class QPlainTextEdit;

class EntryFormBase : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    EntryAmountField* amountField() const { return m_amount; }
    EntrySelector* dateSelector() const { return m_dateSelector; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    AttachmentsField* attachmentsField() const { return m_attachmentsField; }
    RecurrenceField* repeatRow() const { return m_repeat; }
    DesktopFormSubmit* submitBar() const { return m_submit; }

    QDateTime selectedDate() const { return m_selectedDate; }
    // As the date dialogs set it: seconds dropped, and marked as chosen.
    void setSelectedDate(const QDateTime& date);
    std::optional<RecurrenceConfig> recurrence() const { return m_recurrence; }
    // What the repeat picker's choice does.
    void setRecurrence(const std::optional<RecurrenceConfig>& rule);
    // The rule the save follows: the user's, or a one-time rule for a later day.
    std::optional<RecurrenceConfig> effectiveRule() const;
    const QList<LocalAttachment>& attachments() const { return m_attachments; }
    void setAttachments(const QList<LocalAttachment>& attachments);
    // A form that goes without handing its attachments to a save takes their picked copies with it.
    ~EntryFormBase() override;
    bool isSubmitting() const { return m_isSubmitting; }
    virtual bool canProceed() const = 0;
    // The first thing the form still needs before it can be sent: the field it
    // is named under, and the text that names it.
    struct Missing {
        QWidget* field;
        QString textKey;
    };
    virtual std::optional<Missing> missing() const;
    // Typed or picked since the form opened, neither being saved nor saved.
    bool holdsUnsavedInput() const override;

    // The submit button's action; ignored while a save runs or the form is not ready.
    void submit();
    // The calendar, then the time dialog.
    QCoro::Task<void> showDateDialog();

    // The pieces the edit page shares with the forms.
    // A selector narrower than this would cut a usual wallet name or a date: two side by side stack first.
    static constexpr int kReadableField = 200;
    // A small grey label over a field, in one widget carrying `anchor` as its name.
    static QWidget* labelled(QWidget* label, QWidget* field, const QString& anchor = {});
    static QWidget* sectionLabel(const QString& text, const QString& name = {});
    // The wallet glyph in a small tinted square, or the generic glyph without a wallet.
    static QWidget* walletLeading(const std::optional<Wallet>& wallet, int size = 30);
    // "<amount text> <devise>" of a wallet's balance.
    static QString walletBalanceLine(const Wallet& wallet);
    // The three-line description box.
    static QPlainTextEdit* newDescriptionField();
    // The calendar between `first` and `last`, then, once it has left the
    // screen, the time dialog: the chosen day at the chosen time, or at
    // `initial`'s time when the time dialog is dismissed (seconds dropped).
    // Nothing when the calendar is dismissed or `context` has gone.
    static QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, QDateTime initial,
                                                              QDateTime first, QDateTime last);

  protected:
    EntryFormBase(EntryKind kind, QString tourPrefix, QWidget* parent = nullptr);

    QString anchor(const QString& suffix) const { return QStringLiteral("tuto-") + m_tourPrefix + suffix; }

    // Rebuilds what depends on the state: selectors, currency, submit bar, shown fields.
    virtual void refresh();
    // The language changed: the texts of the form.
    virtual void retranslate();
    // Starts the guided tour after the first frame, when the catalogue holds it.
    void requestTour(const QString& tourId);
    // The date follows the clock on every return to the application until the user chose one.
    void followClockOnResume();

    // The save proper, after the busy flag is set; throws on failure.
    virtual QCoro::Task<void> save(qint64 userId, double amount, TransactionType type,
                                   std::optional<RecurrenceConfig> rule) = 0;
    // The form's reading of a failure before the general message.
    virtual std::optional<QString> knownRefusal(const std::exception_ptr& error) const;
    // After a success: the page goes back to its opener, else (a page that
    // cannot be popped) `resetBeforeHome` runs and the app goes home.
    virtual void resetBeforeHome() {}

    // The attachments, for a save that sends them: their picked copies are the save's from now on.
    QList<LocalAttachment> handOverAttachments();
    // A choice of the user's (a wallet, a category, a template): the form holds input.
    void notePicked() { m_picked = true; }
    // Input in a field of the form's own, beside the shared ones.
    virtual bool holdsOwnInput() const { return false; }

    QString descriptionText() const;
    void setDescriptionText(const QString& text);
    QString languageCode() const;

    EntryKind m_kind;
    QString m_tourPrefix;
    EntryAmountField* m_amount;
    EntrySelector* m_dateSelector;
    // The field that names what is missing, since Enter asked for a form that could not be sent.
    QPointer<QWidget> m_noted;
    QPlainTextEdit* m_description;
    AttachmentsField* m_attachmentsField;
    RecurrenceField* m_repeat;
    DesktopFormSubmit* m_submit;

    QDateTime m_selectedDate;
    bool m_dateEdited = false;
    bool m_shortDate = false;
    std::optional<RecurrenceConfig> m_recurrence;
    QList<LocalAttachment> m_attachments;
    bool m_attachmentsHandedOver = false;
    bool m_isSubmitting = false;
    bool m_settingDescription = false;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QCoro::Task<void> runSubmit();
    // What the amount and the description held when the form was first shown (a prefill is no input).
    std::optional<QString> m_openingAmount;
    QString m_openingDescription;
    bool m_picked = false;
    bool m_saved = false;
    QString m_tourId;
    bool m_tourScheduled = false;
};
