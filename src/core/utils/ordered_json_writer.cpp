/*
 * Builds the text by appending, with beforeValue deciding from two pieces of state whether a comma
 * is due: the stack of open containers and the flag set by key. Nothing checks the order of calls,
 * so the caller must pair each begin with its end and give each key one value.
 */
#include "core/utils/ordered_json_writer.h"

#include <QLocale>
#include <cmath>

void OrderedJsonWriter::beforeValue()
{
    // The comma, if due, was written before the key, so the value after it adds none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // With no container open this is the top-level value, which takes no comma.
    if (!m_hasElement.isEmpty()) {
        if (m_hasElement.back())
            m_text += u',';
        m_hasElement.back() = true;
    }
}

void OrderedJsonWriter::beginObject()
{
    beforeValue();
    m_text += u'{';
    m_hasElement.append(false);
}

void OrderedJsonWriter::endObject()
{
    // No beforeValue here: the container was counted in its parent when it began. A container must
    // be open for removeLast.
    m_text += u'}';
    m_hasElement.removeLast();
}

void OrderedJsonWriter::beginArray()
{
    beforeValue();
    m_text += u'[';
    m_hasElement.append(false);
}

void OrderedJsonWriter::endArray()
{
    m_text += u']';
    m_hasElement.removeLast();
}

void OrderedJsonWriter::key(QStringView name)
{
    // The key stands for the whole member: in {"a":1,"b":2} the comma comes from key("b"), not
    // from the 2.
    beforeValue();
    appendEscaped(name);
    m_text += u':';
    m_afterKey = true;
}

void OrderedJsonWriter::integer(qint64 value)
{
    beforeValue();
    m_text += QString::number(value);
}

void OrderedJsonWriter::real(double value)
{
    if (!std::isfinite(value)) {
        // null() calls beforeValue itself; calling it here as well would add a second comma in an
        // array.
        null();
        return;
    }
    beforeValue();
    QString digits = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 15000 becomes "15000.0"; a text with an exponent already reads as a real.
    if (!digits.contains(u'.') && !digits.contains(u'e'))
        digits += QLatin1String(".0");
    m_text += digits;
}

void OrderedJsonWriter::boolean(bool value)
{
    beforeValue();
    m_text += value ? QLatin1String("true") : QLatin1String("false");
}

void OrderedJsonWriter::text(QStringView value)
{
    beforeValue();
    appendEscaped(value);
}

void OrderedJsonWriter::optionalText(const std::optional<QString>& value)
{
    if (value)
        text(*value);
    else
        null();
}

void OrderedJsonWriter::null()
{
    beforeValue();
    m_text += QLatin1String("null");
}

void OrderedJsonWriter::appendEscaped(QStringView value)
{
    static const char16_t hex[] = u"0123456789abcdef";
    m_text += u'"';
    // Runs of characters that need no escape are appended at once.
    qsizetype run = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\')
            continue;
        // Copies the pending run up to this character, then starts the next run after it.
        m_text += value.sliced(run, i - run);
        run = i + 1;
        switch (u) {
        case u'"':
            m_text += QLatin1StringView("\\\"");
            break;
        case u'\\':
            m_text += QLatin1StringView("\\\\");
            break;
        case u'\n':
            m_text += QLatin1StringView("\\n");
            break;
        case u'\r':
            m_text += QLatin1StringView("\\r");
            break;
        case u'\t':
            m_text += QLatin1StringView("\\t");
            break;
        case u'\b':
            m_text += QLatin1StringView("\\b");
            break;
        case u'\f':
            m_text += QLatin1StringView("\\f");
            break;
        default:
            m_text += QLatin1StringView("\\u00");
            m_text += QChar(hex[u >> 4]);
            m_text += QChar(hex[u & 0xf]);
        }
    }
    m_text += value.sliced(run);
    m_text += u'"';
}
