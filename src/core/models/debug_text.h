/*
 * Collects "name: value" entries in the order of the calls and joins them when the text is asked
 * for. The field overloads turn their value into text and pass it to one private method, which
 * returns the object so that calls can be chained.
 */
#pragma once
// Builds the debug text of a record: "Name(field: value, other: null)".
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class DebugText {
  public:
    explicit DebugText(const char* record) : m_record(QLatin1String(record)) {}

    DebugText& field(const char* name, const QString& value) { return add(name, value); }
    DebugText& field(const char* name, qint64 value) { return add(name, QString::number(value)); }
    DebugText& field(const char* name, bool value)
    {
        return add(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    DebugText& field(const char* name, const QDateTime& value);
    DebugText& field(const char* name, const QMap<QString, QString>& value);
    // A set optional goes on to the overload for its own type; an empty one for "code" gives
    // "code: null".
    template <typename T> DebugText& field(const char* name, const std::optional<T>& value)
    {
        return value ? field(name, *value) : add(name, QStringLiteral("null"));
    }

    // With no fields added the result is the name and "()".
    QString text() const { return m_record + u'(' + m_fields.join(QStringLiteral(", ")) + u')'; }

  private:
    DebugText& add(const char* name, const QString& value)
    {
        m_fields.append(QLatin1String(name) + QStringLiteral(": ") + value);
        return *this;
    }

    QString m_record;
    QStringList m_fields;
};
