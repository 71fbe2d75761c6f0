/*
 * Renders a list of transactions as CSV bytes in one buffer. transactionsCsvBytes reads each row's
 * instant once, then uses those instants to sort an index of the rows, to find the span for the
 * zone offsets and to print the dates. putRow appends the cells of one row in a fixed order, which
 * has to match the two header lists. The text and file variants both start from these bytes, so
 * their content cannot drift apart.
 */
#include "features/transactions/utils/transactions_csv.h"

#include "core/utils/atomic_file.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <vector>

namespace {
// The order matches the cells written by putRow, so a column is added in both headers and there.
// The labels are joined without quoting and therefore must hold neither separator nor quote.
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

// The file's bytes, encoded as UTF-8 as they are written: a row is a few
// dozen small pieces, and appending them one by one to a QString, then holding
// the text a second time as UTF-8, would cost most of the export.
class CsvBytes {
  public:
    // The array's size serves as capacity and its content starts uninitialised; m_size alone tells
    // how much of it is real.
    explicit CsvBytes(qsizetype expected) : m_bytes(expected, Qt::Uninitialized), m_data(m_bytes.data()) {}

    void put(char16_t c)
    {
        // A character below 0x80 is a single UTF-8 byte and skips the encoder; a larger one, such
        // as the byte-order mark U+FEFF (three bytes), has to go through it.
        if (c >= 0x80) {
            put(QStringView(&c, 1));
            return;
        }
        reserve(1);
        m_data[m_size++] = char(c);
    }
    void put(QStringView text)
    {
        // requiredSpace is an upper bound, so the encoder cannot run past the buffer; the end
        // pointer it returns gives the length really used.
        reserve(m_encoder.requiredSpace(text.size()));
        m_size = m_encoder.appendToBuffer(m_data + m_size, text) - m_data;
    }
    void putAscii(const char* begin, const char* end)
    {
        reserve(end - begin);
        std::copy(begin, end, m_data + m_size);
        m_size += end - begin;
    }
    void putDigits(int value, int width)
    {
        reserve(width);
        // Fills from the right and pads with zeros: 7 in width 2 gives "07". The value must not be
        // negative, and digits beyond the width are dropped.
        for (int i = width - 1; i >= 0; --i, value /= 10)
            m_data[m_size + i] = char('0' + value % 10);
        m_size += width;
    }
    QByteArray take()
    {
        // Cuts off the unused capacity. This has to be the last call on the object, because m_data
        // still points into the array given away.
        m_bytes.resize(m_size);
        return std::move(m_bytes);
    }

  private:
    void reserve(qsizetype more)
    {
        // Runs before every direct write. Growth at least doubles: with 990 of 1000 bytes used, 20
        // more give max(2000, 1010) = 2000, so long exports reallocate rarely.
        if (m_size + more <= m_bytes.size())
            return;
        m_bytes.resize(std::max(m_bytes.size() * 2, m_size + more));
        // The resize may have moved the bytes, so the cached pointer is taken again.
        m_data = m_bytes.data();
    }

    QByteArray m_bytes;
    // Points at the start of m_bytes, so that a write does not go through data() and its sharing
    // check each time.
    char* m_data;
    qsizetype m_size = 0;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};

bool startsLikeFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

bool needsQuotes(QStringView text, char16_t separator)
{
    // The answer depends on the separator: "a,b" needs quotes in the English file and none in the
    // French one.
    for (const QChar c : text) {
        if (c == separator || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

// Trims the value; a free text that a spreadsheet would read as a formula
// gets a leading apostrophe (amounts never do, so negative ones stay numbers).
void putCell(CsvBytes& out, QStringView value, char16_t separator, bool freeText)
{
    // Trimming comes first, so that blanks cannot hide a leading formula character: " =1" is
    // tested as "=1" and written as "'=1".
    const QStringView text = value.trimmed();
    const bool apostrophe = freeText && !text.isEmpty() && startsLikeFormula(text.front());
    const bool quoted = needsQuotes(text, separator);
    // The quote opens before the apostrophe, which belongs to the content: "=a;b" in French
    // becomes "'=a;b" with the double quotes outermost.
    if (quoted)
        out.put(u'"');
    if (apostrophe)
        out.put(u'\'');
    if (!quoted) {
        out.put(text);
        return;
    }
    // Every inner double quote is doubled.
    for (qsizetype from = 0; from < text.size();) {
        // Each slice runs up to and including the next quote, which is then written once more: a"b
        // goes out as a", then ", then b.
        const qsizetype quote = text.indexOf(u'"', from);
        const qsizetype to = quote < 0 ? text.size() : quote + 1;
        out.put(text.sliced(from, to - from));
        if (quote >= 0)
            out.put(u'"');
        from = to;
    }
    out.put(u'"');
}

// No decimals for a whole amount, else two; a decimal comma in French.
void putAmount(CsvBytes& out, double amount, bool french)
{
    // Large enough for any finite double: up to 309 digits before the point, a sign, the point and
    // two decimals.
    char digits[400];
    // 1500 gives "1500" and 1500.5 gives "1500.50", or "1500,50" in French. No quoting is needed,
    // since the French separator is ";" and the English decimal mark is a point.
    const int decimals = amount == std::floor(amount) ? 0 : 2;
    char* const end =
        std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed, decimals).ptr;
    if (french)
        std::replace(digits, end, '.', ',');
    out.putAscii(digits, end);
}

// The offsets of one zone over the span of the export, looked up once:
// converting every row's date through the zone costs far more.
class ZoneOffsets {
  public:
    // The two bounds must enclose every instant later passed to offsetAt; a change of offset
    // outside them is not known here.
    ZoneOffsets(const QTimeZone& zone, qint64 fromMs, qint64 toMs)
    {
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs, QTimeZone::utc());
        m_initial = zone.offsetFromUtc(from);
        // A zone with a fixed offset leaves m_changes empty, and offsetAt then answers m_initial.
        if (!zone.hasTransitions())
            return;
        for (const QTimeZone::OffsetData& change :
             zone.transitions(from, QDateTime::fromMSecsSinceEpoch(toMs, QTimeZone::utc())))
            m_changes.push_back({change.atUtc.toMSecsSinceEpoch(), change.offsetFromUtc});
    }

    // Seconds east of UTC at the instant.
    int offsetAt(qint64 ms) const
    {
        // Finds the first change strictly after the instant; the one before it is in force. With
        // changes at 100 and 200, 100 takes the offset of the first, 150 as well, and 50 falls
        // back to m_initial. The changes must be in time order.
        const auto next =
            std::upper_bound(m_changes.begin(), m_changes.end(), ms,
                             [](qint64 value, const Change& change) { return value < change.atMs; });
        return next == m_changes.begin() ? m_initial : std::prev(next)->offset;
    }

  private:
    struct Change {
        qint64 atMs;
        int offset;
    };
    int m_initial = 0;
    std::vector<Change> m_changes;
};

// "yyyy-MM-dd HH:mm" of the instant in local time.
void putDate(CsvBytes& out, qint64 ms, const ZoneOffsets& offsets)
{
    constexpr qint64 kDayMs = 24 * 3600 * 1000;
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    const qint64 local = ms + qint64(offsets.offsetAt(ms)) * 1000;
    // Rounds down, also before 1970: -1 ms gives day -1 and 86399999 ms into it, so 23:59 of the
    // previous day. Plain division would give day 0 and a negative time.
    const qint64 days = local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
    const qint64 msOfDay = local - days * kDayMs;
    const QDate date = QDate::fromJulianDay(days + kUnixEpochJulianDay);
    out.putDigits(date.year(), 4);
    out.put(u'-');
    out.putDigits(date.month(), 2);
    out.put(u'-');
    out.putDigits(date.day(), 2);
    out.put(u' ');
    // Seconds are cut, not rounded, so 23:59:59 stays 23:59 and never spills into the next day.
    out.putDigits(int(msOfDay / 3600000), 2);
    out.put(u':');
    out.putDigits(int(msOfDay / 60000 % 60), 2);
}

// The view points into the name map of the category, so it is valid while the transaction is. A
// missing or empty French name falls back to the English one.
QStringView categoryName(const Transaction& t, bool french)
{
    if (!t.categorie)
        return {};
    const QMap<QString, QString>& names = t.categorie->value;
    if (french) {
        if (const auto it = names.constFind(QStringLiteral("fr")); it != names.constEnd() && !it->isEmpty())
            return *it;
    }
    const auto english = names.constFind(QStringLiteral("en"));
    return english == names.constEnd() ? QStringView() : QStringView(*english);
}

QStringView kindText(const Transaction& t, bool french)
{
    // The transfer flag wins over the category. A row with neither a transfer type nor an "income"
    // category reads as an expense, even without a category.
    if (t.type && t.type->isTransfer)
        return french ? u"Transfert" : u"Transfer";
    if (t.categorie && t.categorie->type == u"income")
        return french ? u"Revenu" : u"Income";
    return french ? u"Dépense" : u"Expense";
}

// The view refers to the caller's string, so the optional must outlive it.
QStringView textOf(const std::optional<QString>& value)
{
    return value ? QStringView(*value) : QStringView();
}

void putRow(CsvBytes& out, const Transaction& t, qint64 dateMs, const ZoneOffsets& offsets, bool french,
            char16_t separator)
{
    putDate(out, dateMs, offsets);
    out.put(separator);
    out.put(kindText(t, french));
    out.put(separator);
    putCell(out, categoryName(t, french), separator, true);
    out.put(separator);
    putCell(out, textOf(t.description), separator, true);
    out.put(separator);
    putCell(out, t.wallet ? QStringView(t.wallet->name) : QStringView(), separator, true);
    out.put(separator);
    putCell(out, t.walletReceiver ? QStringView(t.walletReceiver->name) : QStringView(), separator, true);
    out.put(separator);
    putAmount(out, t.montant, french);
    out.put(separator);
    // A missing fee leaves the cell empty instead of writing 0; the separators around it are still
    // written, which keeps the later columns in place.
    if (t.fee)
        putAmount(out, *t.fee, french);
    out.put(separator);
    putCell(out, t.wallet ? QStringView(t.wallet->devise) : QStringView(), separator, true);
    out.put(separator);
    putCell(out, t.place ? QStringView(t.place->name) : QStringView(), separator, true);
    out.put(u"\r\n");
}
} // namespace

QByteArray transactionsCsvBytes(const QList<Transaction>& transactions, bool french, const QTimeZone& zone)
{
    const char16_t separator = french ? u';' : u',';

    std::vector<qint64> dates;
    dates.reserve(size_t(transactions.size()));
    for (const Transaction& t : transactions)
        dates.push_back(t.dateTransaction.toMSecsSinceEpoch());
    std::vector<qsizetype> order(size_t(transactions.size()));
    // Row numbers are sorted instead of the transactions, and the stable sort keeps rows of the
    // same instant in their incoming order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return dates[size_t(a)] > dates[size_t(b)]; });
    // On an empty list both iterators are the end and must not be read, hence the tests on the
    // next line.
    const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
    const ZoneOffsets offsets(zone, dates.empty() ? 0 : *earliest, dates.empty() ? 0 : *latest);

    // Just an estimate, 1376 bytes for 10 rows; the buffer grows when the texts are longer.
    CsvBytes csv(256 + transactions.size() * 112);
    csv.put(u'\uFEFF');
    csv.put((french ? kFrenchHeader : kEnglishHeader).join(QChar(separator)));
    csv.put(u"\r\n");
    for (const qsizetype row : order)
        putRow(csv, transactions.at(row), dates[size_t(row)], offsets, french, separator);
    return csv.take();
}

QString buildTransactionsCsv(const QList<Transaction>& transactions, bool french, const QTimeZone& zone)
{
    // Decoded keeping the byte-order mark, which a plain fromUtf8 drops.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(transactionsCsvBytes(transactions, french, zone));
}

void writeTransactionsCsv(const QString& path, const QList<Transaction>& transactions, bool french,
                          const QTimeZone& zone)
{
    // The whole content is built in memory before the file function is called.
    writeFileAtomically(path, transactionsCsvBytes(transactions, french, zone));
}
