/*
 * Turns amounts between typed text and numbers for the setup. `filterSetupAmount` cleans an edit
 * before the shared formatter groups it, `setupEntryAmount` parses the stored text, and
 * `setupTotals` adds those values up per currency.
 */
#include "features/guided_setup/utils/setup_amounts.h"

#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/amount_input_formatter.h"

#include <QLocale>
#include <cmath>

QString formatSetupAmount(double value)
{
    const bool fraction = std::isnan(value) || value != std::trunc(value);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString text = english.toString(value, 'f', fraction ? 2 : 0);
    // The US format writes 1234.5 as "1,234.50", so commas can only be group separators here and
    // the decimal point is untouched.
    return text.replace(u',', u' ');
}

double setupEntryAmount(const SetupEntry& entry)
{
    return parseAmountInput(entry.amountText).value_or(0.0);
}

QList<QPair<QString, double>> setupTotals(const QList<SetupEntry>& entries)
{
    QList<QPair<QString, double>> totals;
    for (const SetupEntry& entry : entries) {
        const double amount = setupEntryAmount(entry);
        auto found = std::find_if(totals.begin(), totals.end(),
                                  [&](const auto& total) { return total.first == entry.devise; });
        // An entry without a readable amount still adds its currency, with a total of 0.
        if (found == totals.end())
            totals.append({entry.devise, amount});
        else
            found->second += amount;
    }
    return totals;
}

TextEditingValue filterSetupAmount(const TextEditingValue& edited)
{
    QString kept;
    // A negative selection end means no caret is set, and the end of the text is used.
    int caret = edited.selectionEnd < 0 ? int(edited.text.size()) : edited.selectionEnd;
    int keptCaret = 0;
    for (int i = 0; i < edited.text.size(); ++i) {
        const QChar c = edited.text.at(i);
        if (c.isDigit() && c.unicode() < 128)
            kept.append(c);
        else if (c == u' ' || c == u'.' || c == u',')
            kept.append(c);
        else
            continue;
        // Counts the kept characters before the caret: "12a3" with the caret at 3 becomes "123"
        // with the caret at 2.
        if (i < caret)
            ++keptCaret;
    }
    return AmountInputFormatter().formatEditUpdate({}, TextEditingValue::withCaret(kept, keptCaret));
}
