/*
 * Groups the digits of a line edit while the user types and turns the text back into a number on
 * request. Only user edits pass through the formatter; setAmountText shows its text as given.
 */
#include "features/goals/widgets/goal_amount_field.h"

#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/amount_input_formatter.h"
#include "ui/kit/desk_label.h"

#include <algorithm>

GoalAmountField::GoalAmountField(qreal fontSize, QWidget* parent) : QLineEdit(parent), m_fontSize(fontSize)
{
    setObjectName(QStringLiteral("goalAmountField"));
    setPlaceholderText(QStringLiteral("0"));
    setFont(DeskTextStyle(fontSize, 800).font());
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    applyStyle();
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const TextEditingValue after = TextEditingValue::withCaret(text, cursorPosition());
        const TextEditingValue formatted = AmountInputFormatter().formatEditUpdate({}, after);
        // Text that is already well formed is left alone, because setText would clear the undo
        // history and move the caret.
        if (formatted.text == text)
            return;
        // setText does not emit textEdited, so this handler does not call itself. It leaves the
        // caret at the end, hence the explicit position afterwards.
        setText(formatted.text);
        setCursorPosition(std::clamp(formatted.selectionEnd, 0, int(formatted.text.size())));
    });
}

double GoalAmountField::amount() const
{
    return parseAmountInput(text()).value_or(0);
}

void GoalAmountField::setAmountText(const QString& value)
{
    setText(value);
    setCursorPosition(int(value.size()));
}

void GoalAmountField::setAlarm(bool alarm)
{
    if (m_alarm == alarm)
        return;
    m_alarm = alarm;
    applyStyle();
}

void GoalAmountField::applyStyle()
{
    setStyleSheet(QStringLiteral("QLineEdit{background: rgba(127,127,127,0.10); border-radius: 16px; "
                                 "padding: 8px 12px; border: 1.2px solid %1;}")
                      .arg(m_alarm ? QStringLiteral("#EF4444") : QStringLiteral("transparent")));
}
