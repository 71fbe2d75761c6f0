#include "features/transactions/models/transaction_rows.h"

#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/utils/local_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A long history is read straight from its bytes: building a QJsonDocument of
// 100 000 rows and then QDateTimes through the system's local-time conversion
// takes seconds. The scanner below checks the whole text's syntax and picks
// the fields of each row; the rows of the usual shape are built directly, and
// any row that departs from it (a numeric text, a zone-less date, an unknown
// shape) is read by Transaction::fromJson from its own text, so that both ways
// give the same record and the same errors.

namespace {
// The rows of an answer of `total` bytes, judged from its first row with a
// margin: a long list is sized once, since growing it moves every record and
// touches twice its memory. Space not used is never touched, so it costs no
// resident memory. A length past any real history sizes nothing.
qsizetype estimatedRows(qint64 total, std::string_view firstRow)
{
    constexpr qint64 kLongestSized = qint64(1) << 30;
    if (total <= 0 || total > kLongestSized)
        return 0;
    return qsizetype(total / std::max<qint64>(qint64(firstRow.size()), 128) * 5 / 4 + 1);
}

constexpr int kMaxDepth = 256;

// Thrown instead of an error when the text ends before the value does and
// more of it may still arrive.
struct NeedMore {};

class Scanner {
  public:
    // `base`: the offset of `begin` in the whole text, for the error messages.
    // `partial`: the text may go on after `end`.
    Scanner(const char* begin, const char* end, qint64 base = 0, bool partial = false)
        : m_begin(begin), m_pos(begin), m_end(end), m_base(base), m_partial(partial)
    {
    }

    const char* pos() const { return m_pos; }
    const char* end() const { return m_end; }
    void advance(size_t count) { m_pos += count; }
    bool atEnd() const { return m_pos == m_end; }
    char peek() const { return m_pos < m_end ? *m_pos : '\0'; }

    void skipSpace()
    {
        // A compact text has none: one test in the usual case.
        if (m_pos == m_end || static_cast<unsigned char>(*m_pos) > ' ')
            return;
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
            if (c >= 0x80) {
                utf8Sequence();
                continue;
            }
            if (c == '\\') {
                escaped = true;
                ++m_pos;
                if (m_pos >= m_end)
                    fail("unterminated text");
                const char e = *m_pos;
                if (e == 'u') {
                    for (int i = 1; i <= 4; ++i) {
                        if (m_pos + i >= m_end)
                            failAtEnd("bad \\u escape");
                        if (!std::isxdigit(static_cast<unsigned char>(m_pos[i])))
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

    // Skips 8 bytes at a time while none of them is a quote, a backslash, a
    // control character or part of a multi-byte character (most of a text),
    // then goes straight to the first such byte. A borrow can only mark bytes
    // after a truly special one, so the lowest mark is exact.
    void skipPlainBytes()
    {
        constexpr quint64 kOnes = 0x0101010101010101ULL;
        constexpr quint64 kHighs = 0x8080808080808080ULL;
        while (m_end - m_pos >= 8) {
            quint64 v;
            std::memcpy(&v, m_pos, 8);
            const quint64 quote = v ^ (kOnes * '"');
            const quint64 backslash = v ^ (kOnes * '\\');
            const quint64 special = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                                    ((v - kOnes * 0x20) & ~v) | v;
            if (const quint64 found = special & kHighs) {
                m_pos += std::countr_zero(found) / 8;
                return;
            }
            m_pos += 8;
        }
    }

    // One well-formed UTF-8 character of two to four bytes: no overlong
    // form, no surrogate, nothing above U+10FFFF.
    void utf8Sequence()
    {
        const auto byte = [this](int i) {
            if (m_pos + i >= m_end)
                failAtEnd("invalid UTF-8 in a text");
            return static_cast<unsigned char>(m_pos[i]);
        };
        const unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            fail("invalid UTF-8 in a text");
        }
        if (byte(1) < low || byte(1) > high)
            fail("invalid UTF-8 in a text");
        for (int i = 2; i < length; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF)
                fail("invalid UTF-8 in a text");
        }
        m_pos += length;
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
        bool exponent = false;
        if (peek() == 'e' || peek() == 'E') {
            exponent = true;
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                fail("bad number");
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        const std::string_view text(start, size_t(m_pos - start));
        // Only an exponent or over 300 digits can leave the range of a double;
        // like Qt's parser, a number too large or too small for one is refused.
        if (exponent || text.size() > 300) {
            errno = 0;
            std::strtod(std::string(text).c_str(), nullptr);
            if (errno == ERANGE)
                fail("number out of range");
        }
        return text;
    }

    void literal(std::string_view word)
    {
        const size_t left = size_t(m_end - m_pos);
        if (left < word.size() && std::string_view(m_pos, left) == word.substr(0, left))
            failAtEnd("unknown literal");
        if (left < word.size() || std::string_view(m_pos, word.size()) != word)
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
        if (m_partial && m_pos >= m_end)
            throw NeedMore{};
        throw JsonFormatError(QStringLiteral("Invalid JSON at byte %1: %2")
                                  .arg(m_base + (m_pos - m_begin))
                                  .arg(QLatin1String(problem))
                                  .toStdString());
    }

    // A value cut by the end of the text: more may come.
    [[noreturn]] void failAtEnd(const char* problem)
    {
        if (m_partial)
            throw NeedMore{};
        fail(problem);
    }

  private:
    const char* m_begin;
    const char* m_pos;
    const char* m_end;
    qint64 m_base;
    bool m_partial;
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

// Each field's key, in the order of Field.
constexpr std::array<std::string_view, FieldCount> kFieldNames = {"id",
                                                                  "userId",
                                                                  "user_id",
                                                                  "typeId",
                                                                  "type_id",
                                                                  "montant",
                                                                  "description",
                                                                  "dateTransaction",
                                                                  "date_transaction",
                                                                  "dateCreation",
                                                                  "date_creation",
                                                                  "categorieId",
                                                                  "categorie_id",
                                                                  "walletId",
                                                                  "wallet_id",
                                                                  "walletReceiverId",
                                                                  "wallet_receiver_id",
                                                                  "fee",
                                                                  "isFeeInternal",
                                                                  "is_fee_internal",
                                                                  "isFeeExternal",
                                                                  "is_fee_external",
                                                                  "recurringId",
                                                                  "recurring_id",
                                                                  "placeId",
                                                                  "place_id",
                                                                  "place",
                                                                  "files",
                                                                  "type",
                                                                  "categorie",
                                                                  "wallet",
                                                                  "walletReceiver"};

int fieldOf(std::string_view key)
{
    // By length first: a handful of comparisons instead of hashing every key.
    static const std::vector<std::vector<int>> byLength = [] {
        std::vector<std::vector<int>> table(24);
        for (int field = 0; field < FieldCount; ++field)
            table[kFieldNames[field].size()].push_back(field);
        return table;
    }();
    if (key.size() >= byLength.size())
        return -1;
    for (const int field : byLength[key.size()]) {
        if (kFieldNames[field] == key)
            return field;
    }
    return -1;
}

// The keys in the order the previous row gave them: the rows of one list
// share it, so a key is compared with one name instead of looked up.
class KeyOrder {
  public:
    int fieldAt(size_t position, std::string_view key)
    {
        if (position < m_fields.size() && m_fields[position] >= 0 && kFieldNames[m_fields[position]] == key)
            return m_fields[position];
        const int field = fieldOf(key);
        if (position < m_fields.size())
            m_fields[position] = field;
        return field;
    }

  private:
    std::array<int, 48> m_fields = [] {
        std::array<int, 48> none;
        none.fill(-1);
        return none;
    }();
};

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
    // Ids and most amounts are plain integers, exact in a double up to 15
    // digits: no floating-point reading needed (the scanner checked the syntax).
    if (const std::string_view text = token.text; text.size() <= 16) {
        const bool negative = text.front() == '-';
        qint64 whole = 0;
        size_t i = negative ? 1 : 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            whole = whole * 10 + (text[i] - '0');
        if (i == text.size() && text.size() - (negative ? 1 : 0) <= 15)
            return negative ? -double(whole) : double(whole);
    }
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
// The texts are copied: a list read as it arrives drops its bytes.
template <typename T> class Memo {
  public:
    // Empty when the text does not read as a T.
    template <typename Read> const SharedOptional<T>& get(std::string_view text, Read read)
    {
        if (m_last != m_values.end() && text == m_last->first)
            return m_last->second;
        auto it = m_values.find(text);
        if (it == m_values.end())
            it = m_values.emplace(std::string(text), SharedOptional<T>(read(parsedValue(text)))).first;
        m_last = it;
        return it->second;
    }

  private:
    using Values = std::map<std::string, SharedOptional<T>, std::less<>>;
    Values m_values;
    typename Values::iterator m_last = m_values.end();
};

// A row's creation date is mostly its operation date, and a list's dates
// come in order: the last date read is kept with its text.
class DateMemo {
  public:
    QDateTime get(const Token& token)
    {
        if (m_size > 0 && token.kind == Kind::String && !token.escaped && token.text.size() == m_size &&
            std::memcmp(token.text.data(), m_text.data(), m_size) == 0)
            return m_value;
        QDateTime value = dateOf(token);
        if (token.text.size() <= m_text.size()) {
            m_size = token.text.size();
            std::memcpy(m_text.data(), token.text.data(), m_size);
            m_value = value;
        }
        return value;
    }

  private:
    std::array<char, 32> m_text{};
    size_t m_size = 0;
    QDateTime m_value;
};

// A user writes the same descriptions again and again ("Taxi", "Loyer"): the
// rows share one text for each of the recent ones, a slot per text hash, so
// a long list does not hold a copy per row.
class TextMemo {
  public:
    template <typename Read> QString get(std::string_view text, Read read)
    {
        Slot& slot = m_slots[std::hash<std::string_view>{}(text) % m_slots.size()];
        if (!slot.value.isNull() && slot.text == text)
            return slot.value;
        QString value = read(text);
        slot.text.assign(text);
        slot.value = value;
        return value;
    }

  private:
    struct Slot {
        std::string text;
        QString value;
    };
    std::array<Slot, 1024> m_slots{};
};

struct Memos {
    DateMemo dates;
    TextMemo descriptions;
    Memo<TransactionType> types;
    Memo<TransactionCategory> categories;
    Memo<Wallet> wallets;
    Memo<Wallet> receivers;
    Memo<Place> places;
    Memo<QList<TransactionFile>> files;
};

template <typename T, T (*Read)(const QJsonObject&) = &T::fromJson>
SharedOptional<T> nested(const Token& token, Memo<T>& memo)
{
    if (!isSet(token))
        return std::nullopt;
    if (token.kind != Kind::Object)
        throw NotUsual{};
    const SharedOptional<T>& value = memo.get(token.text, [](const QJsonValue& json) -> std::optional<T> {
        try {
            return Read(json.toObject());
        } catch (const JsonFormatError&) {
            return std::nullopt;
        }
    });
    if (!value)
        throw NotUsual{};
    return value;
}

// Fills `t`, a fresh record already in its list (a record is large: built in
// place, it is never moved).
void build(const Token* f, Memos& memos, Transaction& t)
{
    if (f[Id].kind == Kind::Absent)
        throw NotUsual{};
    t.id = integerOf(f[Id]);
    t.userId = integerOf(firstSet(f, UserId, UserIdSnake));
    t.typeId = integerOf(firstSet(f, TypeId, TypeIdSnake));
    t.montant = numberOf(f[Montant]);
    if (isSet(f[Description])) {
        if (f[Description].kind != Kind::String)
            throw NotUsual{};
        const bool escaped = f[Description].escaped;
        t.description = memos.descriptions.get(f[Description].text, [escaped](std::string_view text) {
            return escaped ? parsedValue(std::string_view(text.data() - 1, text.size() + 2)).toString()
                           : QString::fromUtf8(text.data(), qsizetype(text.size()));
        });
    }
    t.dateTransaction = memos.dates.get(firstSet(f, DateTransaction, DateTransactionSnake));
    t.dateCreation = memos.dates.get(firstSet(f, DateCreation, DateCreationSnake));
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
    if (f[PlaceField].kind == Kind::Object)
        t.place = memos.places.get(f[PlaceField].text,
                                   [](const QJsonValue& json) { return Place::tryParse(json); });
    if (f[Files].kind == Kind::Array) {
        t.files = memos.files.get(f[Files].text,
                                  [](const QJsonValue& json) { return TransactionFile::listFrom(json); });
    }
    t.type = nested(f[TypeField], memos.types);
    t.categorie = nested(f[Categorie], memos.categories);
    t.wallet = nested<Wallet, &Wallet::fromNestedJson>(f[WalletField], memos.wallets);
    t.walletReceiver = nested<Wallet, &Wallet::fromNestedJson>(f[WalletReceiver], memos.receivers);
}

// Scans one row object, noting the fields; false when a field appears twice.
// Nested values already seen in earlier rows of the list (the same type,
// category, wallet...): a value whose bytes repeat one of them is known to be
// valid and is stepped over without scanning it again.
class SeenValues {
  public:
    // The length of the remembered value that the text at `at` starts with, or 0.
    size_t match(const char* at, const char* end) const
    {
        const size_t left = size_t(end - at);
        const Head head = headOf(at, left);
        for (size_t i = 0; i < m_count; ++i) {
            const Seen& seen = m_seen[i];
            // The heads tell most values apart (their ids differ) without a call.
            if (left < seen.text.size() || (seen.text.size() >= sizeof(Head) && seen.head != head))
                continue;
            if (std::memcmp(at, seen.text.data(), seen.text.size()) == 0)
                return seen.text.size();
        }
        return 0;
    }
    void remember(std::string_view value)
    {
        Seen& seen = m_seen[m_next];
        seen.text.assign(value);
        seen.head = headOf(value.data(), value.size());
        m_next = (m_next + 1) % m_seen.size();
        m_count = std::max(m_count, m_next == 0 ? m_seen.size() : m_next);
    }

  private:
    // The first 16 bytes (zeros after a shorter text, whose head is not used).
    struct Head {
        quint64 a = 0, b = 0;
        bool operator==(const Head&) const = default;
    };
    static Head headOf(const char* at, size_t size)
    {
        Head head;
        char bytes[16] = {};
        std::memcpy(bytes, at, std::min<size_t>(size, 16));
        std::memcpy(&head.a, bytes, 8);
        std::memcpy(&head.b, bytes + 8, 8);
        return head;
    }
    struct Seen {
        std::string text;
        Head head;
    };
    // A user's wallets, categories and types: enough for most lists to step
    // over every repeated value.
    std::array<Seen, 32> m_seen{};
    size_t m_next = 0;
    size_t m_count = 0;
};

bool isNested(int field)
{
    return field == TypeField || field == Categorie || field == WalletField || field == WalletReceiver ||
           field == PlaceField || field == Files;
}

bool scanRow(Scanner& scanner, Token* fields, SeenValues* seen, KeyOrder& order)
{
    bool usual = true;
    size_t position = 0;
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
        const int field = escapedKey ? -1 : order.fieldAt(position, key);
        ++position;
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
                if (const size_t known = seen[field].match(start, scanner.end()); known > 0) {
                    scanner.advance(known);
                    token.text = std::string_view(start, known);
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

// The list's structure around the rows, read as far as the text goes. For each
// complete row, `add()` gives the fresh record at the end of the list, which is
// filled, then `took(record, text, offset)` tells its text and its offset in
// the list.
class ListParser {
  public:
    // Reads [begin, end), which starts at `base` in the whole text. Gives how
    // many bytes were used: a row cut by `end` is left for the next call,
    // unless `final` (then every problem is an error).
    template <typename Sink>
    size_t parse(const char* begin, const char* end, qint64 base, bool final, Sink& sink)
    {
        Scanner scanner(begin, end, base, !final);
        const char* used = begin;
        while (true) {
            scanner.skipSpace();
            if (scanner.atEnd()) {
                if (final && m_state != State::Done)
                    scanner.fail(m_state == State::Start ? "no value" : "the list is not closed");
                return size_t(scanner.pos() - begin);
            }
            used = scanner.pos();
            switch (m_state) {
            case State::Start:
                if (scanner.peek() != '[') {
                    // Some other JSON value says so; a text that is no JSON says where.
                    if (!final)
                        return 0;
                    scanner.skipValue(1);
                    scanner.skipSpace();
                    if (!scanner.atEnd())
                        scanner.fail("text after the value");
                    throw JsonFormatError("Transaction rows: the answer is not a list");
                }
                scanner.advance(1);
                m_state = State::FirstRow;
                break;
            case State::FirstRow:
                if (scanner.peek() == ']') {
                    scanner.advance(1);
                    m_state = State::Done;
                    break;
                }
                [[fallthrough]];
            case State::Row: {
                if (scanner.peek() != '{') {
                    // Another kind of value: checked, and left out.
                    try {
                        scanner.skipValue(1);
                    } catch (const NeedMore&) {
                        return size_t(used - begin);
                    }
                    if (!final && scanner.atEnd())
                        return size_t(used - begin); // a number may go on
                    JsonList::leftOut("Transaction", m_rows, JsonFormatError("the element is not an object"));
                    ++m_rows;
                    m_state = State::AfterRow;
                    break;
                }
                const char* start = scanner.pos();
                Token fields[FieldCount];
                bool usual = false;
                try {
                    usual = scanRow(scanner, fields, m_seen, m_order);
                } catch (const NeedMore&) {
                    return size_t(used - begin);
                }
                const std::string_view text(start, size_t(scanner.pos() - start));
                Transaction& row = sink.add(text);
                if (readRow(fields, usual, text, row)) {
                    sink.took(row, text, base + (start - begin));
                    ++m_read;
                } else {
                    sink.dropLast();
                }
                ++m_rows;
                m_state = State::AfterRow;
                break;
            }
            case State::AfterRow:
                if (scanner.peek() == ',') {
                    scanner.advance(1);
                    m_state = State::Row;
                    break;
                }
                if (scanner.peek() != ']')
                    scanner.fail("unexpected character");
                scanner.advance(1);
                JsonList::requireSomeRead("Transaction", m_rows, m_read);
                m_state = State::Done;
                break;
            case State::Done:
                scanner.fail("text after the list");
            }
        }
    }

  private:
    enum class State { Start, FirstRow, Row, AfterRow, Done };

    // False, and logged, for a row that does not read: it is left out. A
    // text that is no JSON fails the whole list.
    bool readRow(const Token* fields, bool usual, std::string_view text, Transaction& row)
    {
        try {
            if (usual) {
                build(fields, m_memos, row);
                return true;
            }
        } catch (const NotUsual&) {
        } catch (const JsonFormatError& error) {
            JsonList::leftOut("Transaction", m_rows, error);
            return false;
        }
        const QJsonValue value = parsedValue(text);
        if (!value.isObject())
            throw JsonFormatError(
                QStringLiteral("Transaction row %1: the text is not valid JSON").arg(m_rows).toStdString());
        try {
            row = Transaction::fromJson(value.toObject());
            return true;
        } catch (const JsonFormatError& error) {
            JsonList::leftOut("Transaction", m_rows, error);
            return false;
        }
    }

    State m_state = State::Start;
    qsizetype m_rows = 0;
    qsizetype m_read = 0;
    Memos m_memos;
    SeenValues m_seen[FieldCount];
    KeyOrder m_order;
};
} // namespace

TransactionRows TransactionRows::read(const QByteArray& json)
{
    TransactionRows result;
    result.m_source = json;
    const char* begin = result.m_source.constData();
    struct Sink {
        TransactionRows& result;
        qsizetype total;
        Transaction& add(std::string_view text)
        {
            if (result.m_rows.isEmpty()) {
                const qsizetype estimate = estimatedRows(total, text);
                result.m_rows.reserve(estimate);
                result.m_spans.reserve(size_t(estimate));
            }
            return result.m_rows.emplace_back();
        }
        void took(const Transaction&, std::string_view text, qint64 offset)
        {
            result.m_spans.push_back({result.m_rows.size() - 1, offset, qsizetype(text.size())});
        }
        void dropLast() { result.m_rows.removeLast(); }
    } sink{result, json.size()};
    ListParser parser;
    parser.parse(begin, begin + json.size(), 0, true, sink);
    return result;
}

struct TransactionRowsReader::State {
    ListParser parser;
    QByteArray pending; // the start of a row whose end has not come yet
    qint64 consumed = 0;
    std::exception_ptr failure;
    TransactionRows result;
    // The texts of the newest rows so far, oldest first (a heap).
    struct Kept {
        qint64 date;
        qsizetype index;
        QByteArray text;
    };
    std::vector<Kept> kept;

    // Newer rows first; of two rows of the same instant, the earlier one.
    static bool newer(const Kept& a, const Kept& b)
    {
        return a.date != b.date ? a.date > b.date : a.index < b.index;
    }

    qsizetype keep = 0;
    qint64 total = -1; // the whole answer's announced length

    Transaction& add(std::string_view text)
    {
        if (result.m_rows.isEmpty() && total > 0)
            result.m_rows.reserve(estimatedRows(total, text));
        return result.m_rows.emplace_back();
    }
    void dropLast() { result.m_rows.removeLast(); }

    void took(const Transaction& row, std::string_view text, qint64)
    {
        const Kept candidate{row.dateTransaction.toMSecsSinceEpoch(), result.m_rows.size() - 1, {}};
        if (keep <= 0)
            return;
        if (qsizetype(kept.size()) >= keep) {
            if (!newer(candidate, kept.front()))
                return;
            std::pop_heap(kept.begin(), kept.end(), newer);
            kept.pop_back();
        }
        kept.push_back(candidate);
        kept.back().text = QByteArray(text.data(), qsizetype(text.size()));
        std::push_heap(kept.begin(), kept.end(), newer);
    }
};

TransactionRowsReader::TransactionRowsReader(qsizetype keepNewest) : m_state(std::make_unique<State>())
{
    m_state->keep = keepNewest;
}

TransactionRowsReader::~TransactionRowsReader() = default;

void TransactionRowsReader::feed(QByteArrayView bytes, qint64 total)
{
    State& state = *m_state;
    if (state.failure)
        return;
    if (state.total < 0)
        state.total = total;
    try {
        const auto parse = [&](const char* begin, qsizetype size) {
            const size_t used = state.parser.parse(begin, begin + size, state.consumed, false, state);
            state.consumed += qint64(used);
            return qsizetype(used);
        };
        // A row cut by the previous piece is completed with as few of these
        // bytes as it needs (a piece is far longer than a row): copying every
        // piece behind it would copy the whole answer twice. The buffer keeps
        // its capacity: a long answer is not a fresh allocation per piece.
        qsizetype from = 0;
        while (!state.pending.isEmpty() && from < bytes.size()) {
            const qsizetype kept = state.pending.size();
            const qsizetype more = std::min(bytes.size() - from, std::max<qsizetype>(kept, 4096));
            state.pending.append(bytes.data() + from, more);
            from += more;
            const qsizetype used = parse(state.pending.constData(), state.pending.size());
            if (used >= kept) {
                // What was kept is read: the rest is read where it is.
                from -= state.pending.size() - used;
                state.pending.resize(0);
                break;
            }
            state.pending.remove(0, used);
        }
        // The bytes are read where they are; only the cut row at their end is copied.
        if (state.pending.isEmpty() && from < bytes.size()) {
            const qsizetype used = parse(bytes.data() + from, bytes.size() - from);
            state.pending.append(bytes.data() + from + used, bytes.size() - from - used);
        }
    } catch (...) {
        state.failure = std::current_exception();
        state.pending.clear();
    }
}

TransactionRows TransactionRowsReader::finish()
{
    State& state = *m_state;
    if (state.failure)
        std::rethrow_exception(state.failure);
    state.parser.parse(state.pending.constData(), state.pending.constData() + state.pending.size(),
                       state.consumed, true, state);
    // The list of records grew in place without knowing the answer's length;
    // its unused end is never written, so it costs address space, not memory.
    // Giving it back would copy every record into fresh memory at the moment
    // the rows are awaited.
    TransactionRows result = std::move(state.result);
    std::sort(state.kept.begin(), state.kept.end(),
              [](const State::Kept& a, const State::Kept& b) { return a.index < b.index; });
    for (const State::Kept& kept : state.kept) {
        result.m_spans.push_back({kept.index, result.m_source.size(), kept.text.size()});
        result.m_source += kept.text;
    }
    return result;
}

QByteArray TransactionRows::rawRow(qsizetype index) const
{
    const Span* kept = span(index);
    return kept ? m_source.mid(kept->offset, kept->length) : QByteArray();
}

const TransactionRows::Span* TransactionRows::span(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < m_rows.size());
    const auto it = std::lower_bound(m_spans.begin(), m_spans.end(), row,
                                     [](const Span& span, qsizetype value) { return span.row < value; });
    return it != m_spans.end() && it->row == row ? &*it : nullptr;
}

QByteArray TransactionRows::rawArray(const QList<qsizetype>& indexes) const
{
    QByteArray text;
    qsizetype total = 2;
    for (const qsizetype index : indexes) {
        if (const Span* kept = span(index))
            total += kept->length + 1;
    }
    text.reserve(total);
    text.append('[');
    for (const qsizetype index : indexes) {
        const Span* kept = span(index);
        if (!kept)
            continue;
        if (text.size() > 1)
            text.append(',');
        text.append(m_source.constData() + kept->offset, kept->length);
    }
    text.append(']');
    return text;
}
