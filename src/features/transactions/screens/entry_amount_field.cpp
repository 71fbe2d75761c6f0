/*
 * Builds the amount input of an entry form in a large or a small layout and keeps its text
 * regrouped on each edit. Typing and setText() both end in applyEdit(), which filters the text,
 * has AmountInputFormatter regroup it against m_previous, writes the result back, then updates the
 * currency colour and emits edited(). So a listener hears of values set by code too.
 */
#include "features/transactions/screens/entry_amount_field.h"

#include "features/transactions/utils/amount_input_formatter.h"
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>

// The two children start without a parent; adding them to the row layout hands them to this
// widget. "MGA" shows until setCurrency() is called.
EntryAmountField::EntryAmountField(bool small, QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit),
      m_currency(new DeskLabel(QStringLiteral("MGA"), DeskTextStyle())), m_small(small)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(small ? 6 : 10);
    const qreal size = small ? 14 : 44;
    deskBareInput(m_field, QStringLiteral("0"), TextStyle{size, small ? 500 : 800, QColor(0xFF9E9E9E)});
    m_field->setFont(AppFonts::text(size, small ? 500 : 800));
    // The theme's field rule would set its own type size: this one wins.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit,QLineEdit:focus,QLineEdit:disabled{background:transparent;"
                       "border:none;padding:0px;margin:0px;font-family:'%1';font-size:%2px;"
                       "font-weight:%3;}")
            .arg(AppFonts::textFamily())
            .arg(int(size))
            .arg(small ? 500 : 800));
    m_field->setAlignment(small ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setObjectName(small ? QStringLiteral("entryFeeInput") : QStringLiteral("entryAmountInput"));
    m_currency->setObjectName(QStringLiteral("entryCurrency"));
    // The code is never cut: the amount gives way first.
    m_currency->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_currency->setTextStyle(DeskTextStyle(small ? 13 : 22, small ? 500 : 700, DeskTextTone::muted));
    if (small) {
        row->addWidget(m_field, 1);
        row->addWidget(m_currency);
    } else {
        // Same as the lower bound in applyEdit(), so an empty field keeps its width on the first
        // edit.
        m_field->setFixedWidth(120);
        row->addStretch(1);
        row->addWidget(m_field, 0);
        row->addWidget(m_currency, 0, Qt::AlignVCenter);
        row->addStretch(1);
        m_field->setFixedHeight(64);
    }
    // textEdited, unlike textChanged, stays silent on QLineEdit::setText(), so the write-back in
    // applyEdit() does not call it again.
    connect(m_field, &QLineEdit::textEdited, this, &EntryAmountField::applyEdit);
    refreshCurrency();
}

QString EntryAmountField::filtered(const QString& typed)
{
    // Letters and signs are dropped: "-1a2,5" becomes "12,5".
    static const QRegularExpression refused(QStringLiteral("[^\\d\\s.,]"));
    QString kept = typed;
    kept.remove(refused);
    return kept;
}

void EntryAmountField::applyEdit(const QString& typed)
{
    const QString kept = filtered(typed);
    // Dropped characters are counted as standing before the caret: "12x" with the caret at 3 gives
    // "12" and caret 2.
    const int caret = m_field->cursorPosition() - int(typed.size() - kept.size());
    const TextEditingValue formatted = AmountInputFormatter().formatEditUpdate(
        TextEditingValue::withCaret(m_previous, int(m_previous.size())),
        TextEditingValue::withCaret(kept, qMax(0, caret)));
    // Writing back moves the caret and clears the undo history, so it is done only when the text
    // differs.
    if (formatted.text != typed) {
        m_field->setText(formatted.text);
        m_field->setCursorPosition(formatted.selectionEnd);
    }
    m_previous = formatted.text;
    if (!m_small) {
        const int width = QFontMetrics(AppFonts::text(44, 800))
                              .horizontalAdvance(m_previous.isEmpty() ? QStringLiteral("0") : m_previous);
        // Text 80 px wide needs 104 and gets 120; text 400 px wide is held at 380.
        m_field->setFixedWidth(qBound(120, width + 24, 380));
    }
    refreshCurrency();
    emit edited();
}

QString EntryAmountField::text() const
{
    return m_field->text();
}

void EntryAmountField::setText(const QString& text)
{
    m_field->setText(text);
    // Emptied first, so the formatter compares the new text with nothing rather than with the
    // replaced amount.
    m_previous.clear();
    applyEdit(text);
}

void EntryAmountField::setCurrency(const QString& code)
{
    m_currency->setText(code);
}

QString EntryAmountField::currency() const
{
    return m_currency->text();
}

bool EntryAmountField::currencyDimmed() const
{
    return m_field->text().trimmed().isEmpty();
}

void EntryAmountField::refreshCurrency()
{
    DeskTextStyle style = m_currency->textStyle();
    style.color = currencyDimmed() ? QColor(0xFF9E9E9E) : QColor();
    m_currency->setTextStyle(style);
}

// The box takes over the field through its layout but has no parent itself: the caller must place
// it.
QWidget* framedAmountField(EntryAmountField* field)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("feeBox"));
    box->setFixedHeight(40);
    box->setStyleSheet(
        QStringLiteral("QWidget#feeBox{border:1px solid rgba(128,128,128,60);border-radius:12px;}"));
    auto* inner = new QHBoxLayout(box);
    inner->setContentsMargins(12, 0, 12, 0);
    inner->addWidget(field);
    return box;
}
