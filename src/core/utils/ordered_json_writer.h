#pragma once
// Writes JSON text with members in the order they are given. QJsonObject sorts
// its keys, which a stored record whose member order is fixed cannot accept;
// numbers meant as reals keep a decimal part (15000.0) so that readers which
// tell integers from reals read them back as reals.
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <optional>

class OrderedJsonWriter {
  public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The member name of the next value inside an object.
    void key(QStringView name);

    void integer(qint64 value);
    // A finite real, in its shortest form with a decimal part; a value that is
    // not finite is written as null, since JSON has no text for it.
    void real(double value);
    void boolean(bool value);
    void text(QStringView value);
    void optionalText(const std::optional<QString>& value);
    void null();

    const QString& result() const { return m_text; }

  private:
    void beforeValue();
    void appendEscaped(QStringView value);

    QString m_text;
    // Per open container: whether it already holds an element.
    QVarLengthArray<bool, 8> m_hasElement;
    bool m_afterKey = false;
};
