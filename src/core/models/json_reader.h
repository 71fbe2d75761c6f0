#pragma once
// Reads the fields of one JSON record the way the server's records are read:
// a field may have several keys (camelCase, snake_case) and the first key whose
// value is not null wins. Required fields that are missing or ill-typed throw
// JsonFormatError naming the record and the field.
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QStringList>
#include <optional>
#include <stdexcept>

class JsonFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonReader {
  public:
    JsonReader(const QJsonObject& object, const char* record) : m_object(object), m_record(record) {}

    const QJsonObject& object() const { return m_object; }

    // The value of the first key that is present and not null; Undefined when none.
    QJsonValue first(std::initializer_list<const char*> keys) const;

    qint64 requireInt(std::initializer_list<const char*> keys) const;
    std::optional<qint64> optionalInt(std::initializer_list<const char*> keys) const;
    QString requireString(std::initializer_list<const char*> keys) const;
    std::optional<QString> optionalString(std::initializer_list<const char*> keys) const;
    bool requireBool(std::initializer_list<const char*> keys) const;
    std::optional<bool> optionalBool(std::initializer_list<const char*> keys) const;
    // A number, or a text that reads as a finite number ("1500.50").
    double requireNumberOrText(std::initializer_list<const char*> keys) const;
    std::optional<double> optionalNumberOrText(std::initializer_list<const char*> keys) const;
    // An ISO 8601 text; zone-less texts are local time.
    QDateTime requireDateTime(std::initializer_list<const char*> keys) const;
    std::optional<QDateTime> optionalDateTime(std::initializer_list<const char*> keys) const;
    // An object of texts, such as names per language code.
    QMap<QString, QString> requireTextMap(std::initializer_list<const char*> keys) const;
    // Null or missing gives nothing; any other non-object throws.
    std::optional<QJsonObject> optionalObject(std::initializer_list<const char*> keys) const;

    [[noreturn]] void fail(std::initializer_list<const char*> keys, const char* problem) const;

  private:
    QJsonObject m_object;
    const char* m_record;
};

// Helpers shared by the lenient readers.
namespace Json {
// An integer held by a JSON number (an integral double within range).
std::optional<qint64> integer(const QJsonValue& value);
// The value as its plain text: strings unchanged, integral numbers without ".0",
// other numbers in their shortest form, objects and arrays as compact JSON.
QString toText(const QJsonValue& value);
// A finite number read from a text, surrounding blanks ignored.
std::optional<double> parseNumber(const QString& text);
std::optional<QDateTime> parseDateTime(const QString& text);
// Local date-time without zone designator, with milliseconds.
QString localIsoText(const QDateTime& dateTime);
// The same instant in UTC, with milliseconds and a trailing "Z".
QString utcIsoText(const QDateTime& dateTime);
// Local times without a zone designator, any other time in UTC with "Z".
QString isoText(const QDateTime& dateTime);

// The value, or JSON null when there is none (dates as isoText).
template <typename T> QJsonValue orNull(const std::optional<T>& value)
{
    if (!value)
        return QJsonValue::Null;
    if constexpr (std::is_same_v<T, QDateTime>)
        return isoText(*value);
    else
        return QJsonValue(*value);
}
} // namespace Json
