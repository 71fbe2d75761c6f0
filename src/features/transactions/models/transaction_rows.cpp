#include "features/transactions/models/transaction_rows.h"

#include "core/models/json_reader.h"
#include "core/utils/local_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// A long history is read straight from its bytes: building a QJsonDocument of
// 100 000 rows and then QDateTimes through the system's local-time conversion
// takes seconds. The scanner below checks the whole text's syntax and picks
// the fields of each row; the rows of the usual shape are built directly, and
// any row that departs from it (a numeric text, a zone-less date, an unknown
// shape) is read by Transaction::fromJson from its own text, so that both ways
// give the same record and the same errors.

namespace {
constexpr int kMaxDepth = 256;

class Scanner {
  public:
    Scanner(const char* begin, const char* end) : m_begin(begin), m_pos(begin), m_end(end) {}

    const char* pos() const { return m_pos; }
    const char* end() const { return m_end; }
    void advance(size_t count) { m_pos += count; }
    bool atEnd() const { return m_pos == m_end; }
    char peek() const { return m_pos < m_end ? *m_pos : '\0'; }

    void skipSpace()
    {
        while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
            ++m_pos;
    }

    void expect(char c)
    {
        skipSpace();
        if (peek() != c)
            fail("unexpected character");
        ++m_pos;
    }

    // The content between the quotes; `escaped` tells whether it holds escapes.
    std::string_view string(bool& escaped)
    {
        if (peek() != '"')
            fail("a text was expected");
        const char* start = ++m_pos;
        escaped = false;
        while (true) {
            skipPlainBytes();
            if (m_pos >= m_end)
                fail("unterminated text");
            const unsigned char c = static_cast<unsigned char>(*m_pos);
            if (c == '"')
                break;
            if (c < 0x20)
                fail("control character in a text");
            if (c == '\\') {
                escaped = true;
                ++m_pos;
                if (m_pos >= m_end)
                    fail("unterminated text");
                const char e = *m_pos;
                if (e == 'u') {
                    for (int i = 1; i <= 4; ++i) {
                        if (m_pos + i >= m_end || !std::isxdigit(static_cast<unsigned char>(m_pos[i])))
                            fail("bad \\u escape");
                    }
                    m_pos += 4;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    fail("bad escape");
                }
            }
            ++m_pos;
        }
        const std::string_view content(start, size_t(m_pos - start));
        ++m_pos;
        return content;
    }

    // Skips 8 bytes at a time while none of them is a quote, a backslash or a
    // control character (most of a text).
    void skipPlainBytes()
    {
        constexpr quint64 kOnes = 0x0101010101010101ULL;
        constexpr quint64 kHighs = 0x8080808080808080ULL;
        while (m_end - m_pos >= 8) {
            quint64 v;
            std::memcpy(&v, m_pos, 8);
            const quint64 quote = v ^ (kOnes * '"');
            const quint64 backslash = v ^ (kOnes * '\\');
            const quint64 special =
                ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((v - kOnes * 0x20) & ~v);
            if (special & kHighs)
                return;
            m_pos += 8;
        }
    }

    std::string_view number()
    {
        const char* start = m_pos;
        if (peek() == '-')
            ++m_pos;
        if (peek() == '0') {
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        } else {
            fail("bad number");
        }
        if (peek() == '.') {
            ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                fail("bad number");
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                fail("bad number");
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        return {start, size_t(m_pos - start)};
    }

    void literal(std::string_view word)
    {
        if (size_t(m_end - m_pos) < word.size() || std::string_view(m_pos, word.size()) != word)
            fail("unknown literal");
        m_pos += word.size();
    }

    // Skips one value of any kind, checking its syntax.
    void skipValue(int depth)
    {
        if (depth > kMaxDepth)
            fail("nested too deeply");
        skipSpace();
        switch (peek()) {
        case '{': {
            ++m_pos;
            skipSpace();
            if (peek() == '}') {
                ++m_pos;
                return;
            }
            while (true) {
                skipSpace();
                bool escaped = false;
                string(escaped);
                expect(':');
                skipValue(depth + 1);
                skipSpace();
                if (peek() == ',') {
                    ++m_pos;
                    continue;
                }
                expect('}');
                return;
            }
        }
        case '[': {
            ++m_pos;
            skipSpace();
            if (peek() == ']') {
                ++m_pos;
                return;
            }
            while (true) {
                skipValue(depth + 1);
                skipSpace();
                if (peek() == ',') {
                    ++m_pos;
                    continue;
                }
                expect(']');
                return;
            }
        }
        case '"': {
            bool escaped = false;
            string(escaped);
            return;
        }
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            number();
        }
    }

    [[noreturn]] void fail(const char* problem) const
    {
        throw JsonFormatError(QStringLiteral("Invalid JSON at byte %1: %2")
                                  .arg(m_pos - m_begin)
                                  .arg(QLatin1String(problem))
                                  .toStdString());
    }

  private:
    const char* m_begin;
    const char* m_pos;
    const char* m_end;
};

enum class Kind : quint8 { Absent, Null, True, False, Number, String, Object, Array };

struct Token {
    Kind kind = Kind::Absent;
    bool escaped = false;
    std::string_view text; // the content of a text, or the whole value otherwise
};

// The fields a row is built from, camelCase key first where there are two.
enum Field : int {
    Id,
    UserId,
    UserIdSnake,
    TypeId,
    TypeIdSnake,
    Montant,
    Description,
    DateTransaction,
    DateTransactionSnake,
    DateCreation,
    DateCreationSnake,
    CategorieId,
    CategorieIdSnake,
    WalletId,
    WalletIdSnake,
    WalletReceiverId,
    WalletReceiverIdSnake,
    Fee,
    IsFeeInternal,
    IsFeeInternalSnake,
    IsFeeExternal,
    IsFeeExternalSnake,
    RecurringId,
    RecurringIdSnake,
    PlaceId,
    PlaceIdSnake,
    PlaceField,
    Files,
    TypeField,
    Categorie,
    WalletField,
    WalletReceiver,
    FieldCount
};

int fieldOf(std::string_view key)
{
    // By length first: a handful of comparisons instead of hashing every key.
    struct Name {
        std::string_view text;
        int field;
    };
    static const std::vector<std::vector<Name>> byLength = [] {
        const Name names[] = {{"id", Id},
                              {"userId", UserId},
                              {"user_id", UserIdSnake},
                              {"typeId", TypeId},
                              {"type_id", TypeIdSnake},
                              {"montant", Montant},
                              {"description", Description},
                              {"dateTransaction", DateTransaction},
                              {"date_transaction", DateTransactionSnake},
                              {"dateCreation", DateCreation},
                              {"date_creation", DateCreationSnake},
                              {"categorieId", CategorieId},
                              {"categorie_id", CategorieIdSnake},
                              {"walletId", WalletId},
                              {"wallet_id", WalletIdSnake},
                              {"walletReceiverId", WalletReceiverId},
                              {"wallet_receiver_id", WalletReceiverIdSnake},
                              {"fee", Fee},
                              {"isFeeInternal", IsFeeInternal},
                              {"is_fee_internal", IsFeeInternalSnake},
                              {"isFeeExternal", IsFeeExternal},
                              {"is_fee_external", IsFeeExternalSnake},
                              {"recurringId", RecurringId},
                              {"recurring_id", RecurringIdSnake},
                              {"placeId", PlaceId},
                              {"place_id", PlaceIdSnake},
                              {"place", PlaceField},
                              {"files", Files},
                              {"type", TypeField},
                              {"categorie", Categorie},
                              {"wallet", WalletField},
                              {"walletReceiver", WalletReceiver}};
        std::vector<std::vector<Name>> table(24);
        for (const Name& name : names)
            table[name.text.size()].push_back(name);
        return table;
    }();
    if (key.size() >= byLength.size())
        return -1;
    for (const Name& name : byLength[key.size()]) {
        if (name.text == key)
            return name.field;
    }
    return -1;
}

// Signals that the row must be read the ordinary way.
struct NotUsual {};

const Token& firstSet(const Token* fields, int camel, int snake)
{
    return fields[camel].kind > Kind::Null ? fields[camel] : fields[snake];
}

bool isSet(const Token& token)
{
    return token.kind > Kind::Null;
}

double numberOf(const Token& token)
{
    if (token.kind != Kind::Number)
        throw NotUsual{};
    double value = 0;
    const auto [end, error] =
        std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    if (error != std::errc() || end != token.text.data() + token.text.size() || !std::isfinite(value))
        throw NotUsual{};
    return value;
}

qint64 integerOf(const Token& token)
{
    const double d = numberOf(token);
    if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        throw NotUsual{};
    return static_cast<qint64>(d);
}

std::optional<qint64> optionalInteger(const Token& token)
{
    return isSet(token) ? std::optional<qint64>(integerOf(token)) : std::nullopt;
}

std::optional<bool> optionalFlag(const Token& token)
{
    if (!isSet(token))
        return std::nullopt;
    if (token.kind != Kind::True && token.kind != Kind::False)
        throw NotUsual{};
    return token.kind == Kind::True;
}

int digits(const char* p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            throw NotUsual{};
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return qint64(era) * 146097 + doe - 719468;
}

// "YYYY-MM-DDTHH:MM:SS", optionally ".mmm", then "Z" or "+HH:MM"/"-HH:MM".
QDateTime dateOf(const Token& token)
{
    if (token.kind != Kind::String || token.escaped)
        throw NotUsual{};
    const std::string_view s = token.text;
    if (s.size() < 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        throw NotUsual{};
    const char* p = s.data();
    const int year = digits(p, 4), month = digits(p + 5, 2), day = digits(p + 8, 2);
    const int hour = digits(p + 11, 2), minute = digits(p + 14, 2), second = digits(p + 17, 2);
    size_t i = 19;
    int msec = 0;
    if (s[i] == '.') {
        if (s.size() < i + 4)
            throw NotUsual{};
        msec = digits(p + i + 1, 3);
        i += 4;
    }
    int offset = 0;
    if (i < s.size() && s[i] == 'Z' && i + 1 == s.size()) {
    } else if (i + 6 == s.size() && (s[i] == '+' || s[i] == '-') && s[i + 3] == ':') {
        const int hours = digits(p + i + 1, 2), minutes = digits(p + i + 4, 2);
        if (hours > 14 || minutes > 59)
            throw NotUsual{};
        offset = (hours * 60 + minutes) * 60 * (s[i] == '-' ? -1 : 1);
    } else {
        throw NotUsual{};
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth() ||
        hour > 23 || minute > 59 || second > 59)
        throw NotUsual{};
    const qint64 seconds =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return LocalTime::fromEpochMs(seconds * 1000 + msec);
}

QJsonValue parsedValue(std::string_view text)
{
    // Wrapped so that any value, not only objects and arrays, reads.
    QByteArray wrapped;
    wrapped.reserve(qsizetype(text.size()) + 2);
    wrapped.append('[').append(text.data(), qsizetype(text.size())).append(']');
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

// Nested records repeat from row to row (the same type, category, wallet):
// each distinct text is read once per list, and the rows share the record.
template <typename T> class Memo {
  public:
    // Null when the text does not read as a T.
    template <typename Read> const std::shared_ptr<T>& get(std::string_view text, Read read)
    {
        if (text == m_lastText)
            return m_last;
        auto it = m_values.find(text);
        if (it == m_values.end()) {
            std::optional<T> value = read(parsedValue(text));
            it = m_values.emplace(text, value ? std::make_shared<T>(std::move(*value)) : nullptr).first;
        }
        m_lastText = text;
        m_last = it->second;
        return m_last;
    }

  private:
    std::unordered_map<std::string_view, std::shared_ptr<T>> m_values;
    std::string_view m_lastText;
    std::shared_ptr<T> m_last;
};

struct Memos {
    Memo<TransactionType> types;
    Memo<TransactionCategory> categories;
    Memo<Wallet> wallets;
    Memo<Wallet> receivers;
    Memo<Place> places;
    Memo<QList<TransactionFile>> files;
};

template <typename T> SharedOptional<T> nested(const Token& token, Memo<T>& memo)
{
    if (!isSet(token))
        return std::nullopt;
    if (token.kind != Kind::Object)
        throw NotUsual{};
    const std::shared_ptr<T>& value = memo.get(token.text, [](const QJsonValue& json) -> std::optional<T> {
        try {
            return T::fromJson(json.toObject());
        } catch (const JsonFormatError&) {
            return std::nullopt;
        }
    });
    if (!value)
        throw NotUsual{};
    return SharedOptional<T>::shared(value);
}

Transaction build(const Token* f, Memos& memos)
{
    Transaction t;
    if (f[Id].kind == Kind::Absent)
        throw NotUsual{};
    t.id = integerOf(f[Id]);
    t.userId = integerOf(firstSet(f, UserId, UserIdSnake));
    t.typeId = integerOf(firstSet(f, TypeId, TypeIdSnake));
    t.montant = numberOf(f[Montant]);
    if (isSet(f[Description])) {
        if (f[Description].kind != Kind::String)
            throw NotUsual{};
        const std::string_view text = f[Description].text;
        t.description = f[Description].escaped
                            ? parsedValue(std::string_view(text.data() - 1, text.size() + 2)).toString()
                            : QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    t.dateTransaction = dateOf(firstSet(f, DateTransaction, DateTransactionSnake));
    t.dateCreation = dateOf(firstSet(f, DateCreation, DateCreationSnake));
    t.categorieId = optionalInteger(firstSet(f, CategorieId, CategorieIdSnake));
    t.walletId = integerOf(firstSet(f, WalletId, WalletIdSnake));
    if (t.id <= 0 || t.walletId <= 0)
        throw NotUsual{}; // refused by Transaction::fromJson, with its error
    t.walletReceiverId = optionalInteger(firstSet(f, WalletReceiverId, WalletReceiverIdSnake));
    if (isSet(f[Fee]))
        t.fee = numberOf(f[Fee]);
    t.isFeeInternal = optionalFlag(firstSet(f, IsFeeInternal, IsFeeInternalSnake));
    t.isFeeExternal = optionalFlag(firstSet(f, IsFeeExternal, IsFeeExternalSnake));
    t.recurringId = optionalInteger(firstSet(f, RecurringId, RecurringIdSnake));
    t.placeId = optionalInteger(firstSet(f, PlaceId, PlaceIdSnake));
    if (f[PlaceField].kind == Kind::Object) {
        t.place = SharedOptional<Place>::shared(memos.places.get(
            f[PlaceField].text, [](const QJsonValue& json) { return Place::tryParse(json); }));
    }
    if (f[Files].kind == Kind::Array) {
        const std::string_view text = f[Files].text;
        if (text == "[]")
            t.files = QList<TransactionFile>();
        else if (const std::shared_ptr<QList<TransactionFile>>& files = memos.files.get(
                     text, [](const QJsonValue& json) { return TransactionFile::listFrom(json); }))
            t.files = *files;
    }
    t.type = nested(f[TypeField], memos.types);
    t.categorie = nested(f[Categorie], memos.categories);
    t.wallet = nested(f[WalletField], memos.wallets);
    t.walletReceiver = nested(f[WalletReceiver], memos.receivers);
    return t;
}

// Scans one row object, noting the fields; false when a field appears twice.
// Nested values already seen in earlier rows of the list (the same type,
// category, wallet...): a value whose bytes repeat one of them is known to be
// valid and is stepped over without scanning it again.
class SeenValues {
  public:
    std::string_view match(const char* at, const char* end) const
    {
        for (const std::string_view& seen : m_seen) {
            if (!seen.empty() && size_t(end - at) >= seen.size() &&
                std::memcmp(at, seen.data(), seen.size()) == 0)
                return seen;
        }
        return {};
    }
    void remember(std::string_view value)
    {
        m_seen[m_next] = value;
        m_next = (m_next + 1) % m_seen.size();
    }

  private:
    std::array<std::string_view, 4> m_seen{};
    size_t m_next = 0;
};

bool isNested(int field)
{
    return field == TypeField || field == Categorie || field == WalletField || field == WalletReceiver ||
           field == PlaceField || field == Files;
}

bool scanRow(Scanner& scanner, Token* fields, SeenValues* seen)
{
    bool usual = true;
    scanner.expect('{');
    scanner.skipSpace();
    if (scanner.peek() == '}') {
        scanner.expect('}');
        return usual;
    }
    while (true) {
        scanner.skipSpace();
        bool escapedKey = false;
        const std::string_view key = scanner.string(escapedKey);
        scanner.expect(':');
        scanner.skipSpace();
        const int field = escapedKey ? -1 : fieldOf(key);
        if (escapedKey)
            usual = false; // the key may spell a known field
        Token token;
        const char* start = scanner.pos();
        switch (scanner.peek()) {
        case '"':
            token.kind = Kind::String;
            token.text = scanner.string(token.escaped);
            break;
        case '{':
        case '[':
            token.kind = scanner.peek() == '{' ? Kind::Object : Kind::Array;
            if (field >= 0 && isNested(field)) {
                if (const std::string_view known = seen[field].match(start, scanner.end()); !known.empty()) {
                    scanner.advance(known.size());
                    token.text = known;
                    break;
                }
            }
            scanner.skipValue(1);
            token.text = std::string_view(start, size_t(scanner.pos() - start));
            if (field >= 0 && isNested(field))
                seen[field].remember(token.text);
            break;
        case 't':
            scanner.literal("true");
            token.kind = Kind::True;
            break;
        case 'f':
            scanner.literal("false");
            token.kind = Kind::False;
            break;
        case 'n':
            scanner.literal("null");
            token.kind = Kind::Null;
            break;
        default:
            token.kind = Kind::Number;
            token.text = scanner.number();
        }
        if (field >= 0) {
            if (fields[field].kind != Kind::Absent)
                usual = false;
            fields[field] = token;
        }
        scanner.skipSpace();
        if (scanner.peek() == ',') {
            scanner.expect(',');
            continue;
        }
        scanner.expect('}');
        return usual;
    }
}

Transaction readOrdinary(std::string_view text)
{
    return Transaction::fromJson(parsedValue(text).toObject());
}
} // namespace

TransactionRows TransactionRows::read(const QByteArray& json)
{
    TransactionRows result;
    result.m_source = json;
    const char* begin = result.m_source.constData();
    Scanner scanner(begin, begin + result.m_source.size());
    scanner.expect('[');
    scanner.skipSpace();
    Memos memos;
    SeenValues seen[FieldCount];
    if (scanner.peek() == ']') {
        scanner.expect(']');
    } else {
        while (true) {
            scanner.skipSpace();
            if (scanner.peek() != '{') {
                throw JsonFormatError(QStringLiteral("Transaction row %1 is not an object")
                                          .arg(result.m_rows.size())
                                          .toStdString());
            }
            const char* start = scanner.pos();
            Token fields[FieldCount];
            const bool usual = scanRow(scanner, fields, seen);
            const std::string_view text(start, size_t(scanner.pos() - start));
            try {
                try {
                    if (!usual)
                        throw NotUsual{};
                    result.m_rows.append(build(fields, memos));
                } catch (const NotUsual&) {
                    result.m_rows.append(readOrdinary(text));
                }
            } catch (const JsonFormatError& error) {
                throw JsonFormatError(QStringLiteral("Transaction row %1: %2")
                                          .arg(result.m_rows.size())
                                          .arg(QString::fromUtf8(error.what()))
                                          .toStdString());
            }
            result.m_spans.append({start - begin, qsizetype(text.size())});
            scanner.skipSpace();
            if (scanner.peek() == ',') {
                scanner.expect(',');
                continue;
            }
            scanner.expect(']');
            break;
        }
    }
    scanner.skipSpace();
    if (!scanner.atEnd())
        scanner.fail("text after the list");
    return result;
}

QByteArray TransactionRows::rawRow(qsizetype index) const
{
    const auto [offset, length] = m_spans.at(index);
    return m_source.mid(offset, length);
}

QByteArray TransactionRows::rawArray(const QList<qsizetype>& indexes) const
{
    QByteArray text;
    qsizetype total = 2;
    for (const qsizetype index : indexes)
        total += m_spans.at(index).second + 1;
    text.reserve(total);
    text.append('[');
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (i > 0)
            text.append(',');
        const auto [offset, length] = m_spans.at(indexes.at(i));
        text.append(m_source.constData() + offset, length);
    }
    text.append(']');
    return text;
}
