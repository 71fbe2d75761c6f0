#include "features/transactions/utils/transactions_csv.h"

#include "core/utils/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {
const QStringList kFrenchHeader = {QStringLiteral("Date"),         QStringLiteral("Nature"),
                                   QStringLiteral("Catégorie"),    QStringLiteral("Description"),
                                   QStringLiteral("Portefeuille"), QStringLiteral("Vers le portefeuille"),
                                   QStringLiteral("Montant"),      QStringLiteral("Frais"),
                                   QStringLiteral("Devise"),       QStringLiteral("Lieu")};
const QStringList kEnglishHeader = {QStringLiteral("Date"),     QStringLiteral("Kind"),
                                    QStringLiteral("Category"), QStringLiteral("Description"),
                                    QStringLiteral("Wallet"),   QStringLiteral("To wallet"),
                                    QStringLiteral("Amount"),   QStringLiteral("Fee"),
                                    QStringLiteral("Currency"), QStringLiteral("Place")};

const QString kLineEnd = QStringLiteral("\r\n");

bool startsLikeFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

bool needsQuotes(QStringView text, QChar separator)
{
    for (const QChar c : text) {
        if (c == separator || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

// Trims the value; a free text that a spreadsheet would read as a formula
// gets a leading apostrophe (amounts never do, so negative ones stay numbers).
void appendCell(QString& line, QStringView value, QChar separator, bool freeText)
{
    const QStringView text = value.trimmed();
    const bool apostrophe = freeText && !text.isEmpty() && startsLikeFormula(text.front());
    if (!needsQuotes(text, separator)) {
        if (apostrophe)
            line.append(u'\'');
        line.append(text);
        return;
    }
    line.append(u'"');
    if (apostrophe)
        line.append(u'\'');
    for (const QChar c : text) {
        if (c == u'"')
            line.append(u'"');
        line.append(c);
    }
    line.append(u'"');
}

QString amountText(double amount, bool french)
{
    QString text =
        amount == std::floor(amount) ? QString::number(amount, 'f', 0) : QString::number(amount, 'f', 2);
    if (french)
        text.replace(u'.', u',');
    return text;
}

void appendTwoDigits(QString& out, int value)
{
    out.append(QChar(u'0' + value / 10));
    out.append(QChar(u'0' + value % 10));
}

// "yyyy-MM-dd HH:mm", written by hand: this runs once per row.
void appendDate(QString& out, const QDateTime& dateTime, const QTimeZone& zone)
{
    const QDateTime local = dateTime.toTimeZone(zone);
    const QDate date = local.date();
    const QTime time = local.time();
    out.append(QString::number(date.year()).rightJustified(4, u'0'));
    out.append(u'-');
    appendTwoDigits(out, date.month());
    out.append(u'-');
    appendTwoDigits(out, date.day());
    out.append(u' ');
    appendTwoDigits(out, time.hour());
    out.append(u':');
    appendTwoDigits(out, time.minute());
}

QString categoryName(const Transaction& t, bool french)
{
    if (!t.categorie)
        return {};
    const QString english = t.categorie->value.value(QStringLiteral("en"));
    if (!french)
        return english;
    const QString name = t.categorie->value.value(QStringLiteral("fr"));
    return name.isEmpty() ? english : name;
}

QString kindText(const Transaction& t, bool french)
{
    if (t.type && t.type->isTransfer)
        return french ? QStringLiteral("Transfert") : QStringLiteral("Transfer");
    if (t.categorie && t.categorie->type == u"income")
        return french ? QStringLiteral("Revenu") : QStringLiteral("Income");
    return french ? QStringLiteral("Dépense") : QStringLiteral("Expense");
}

void appendRow(QString& out, const Transaction& t, bool french, QChar separator, const QTimeZone& zone)
{
    appendDate(out, t.dateTransaction, zone);
    out.append(separator);
    out.append(kindText(t, french));
    out.append(separator);
    appendCell(out, categoryName(t, french), separator, true);
    out.append(separator);
    appendCell(out, t.description.value_or(QString()), separator, true);
    out.append(separator);
    appendCell(out, t.wallet ? t.wallet->name : QString(), separator, true);
    out.append(separator);
    appendCell(out, t.walletReceiver ? t.walletReceiver->name : QString(), separator, true);
    out.append(separator);
    appendCell(out, amountText(t.montant, french), separator, false);
    out.append(separator);
    appendCell(out, t.fee ? amountText(*t.fee, french) : QString(), separator, false);
    out.append(separator);
    appendCell(out, t.wallet ? t.wallet->devise : QString(), separator, true);
    out.append(separator);
    appendCell(out, t.place ? t.place->name : QString(), separator, true);
    out.append(kLineEnd);
}
} // namespace

QString buildTransactionsCsv(const QList<Transaction>& transactions, bool french, const QTimeZone& zone)
{
    const QChar separator = french ? u';' : u',';

    std::vector<qint64> dates;
    dates.reserve(size_t(transactions.size()));
    for (const Transaction& t : transactions)
        dates.push_back(t.dateTransaction.toMSecsSinceEpoch());
    std::vector<qsizetype> order(size_t(transactions.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return dates[size_t(a)] > dates[size_t(b)]; });

    QString csv;
    csv.reserve(128 + transactions.size() * 96);
    csv.append(QChar(0xFEFF));
    csv.append((french ? kFrenchHeader : kEnglishHeader).join(separator));
    csv.append(kLineEnd);
    for (const qsizetype row : order)
        appendRow(csv, transactions.at(row), french, separator, zone);
    return csv;
}

void writeTransactionsCsv(const QString& path, const QList<Transaction>& transactions, bool french,
                          const QTimeZone& zone)
{
    writeFileAtomically(path, buildTransactionsCsv(transactions, french, zone).toUtf8());
}
