/*
 * Keeps headers in one list, in the order their names were first set, and finds a name by walking
 * it. The constructor and merge both add through set, so a name given twice ends as one entry with
 * the later value. That single path keeps names unique, which lets value stop at its first match.
 */
#include "core/network/http_headers.h"

namespace {
bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries)
        set(entry.first, entry.second);
}

bool HttpHeaders::contains(QByteArrayView name) const
{
    for (const Entry& entry : m_entries) {
        if (sameName(entry.first, name))
            return true;
    }
    return false;
}

QByteArray HttpHeaders::value(QByteArrayView name) const
{
    for (const Entry& entry : m_entries) {
        if (sameName(entry.first, name))
            return entry.second;
    }
    return {};
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (sameName(m_entries[i].first, name)) {
            // Overwriting in place keeps the entry's position and spelling: setting "accept" over
            // "Accept" changes the value alone.
            m_entries[i].second = value;
            m_entries.erase(std::remove_if(m_entries.begin() + i + 1, m_entries.end(),
                                           [&](const Entry& e) { return sameName(e.first, name); }),
                            m_entries.end());
            return;
        }
    }
    m_entries.append({name, value});
}

void HttpHeaders::remove(QByteArrayView name)
{
    m_entries.removeIf([&](const Entry& e) { return sameName(e.first, name); });
}

void HttpHeaders::merge(const HttpHeaders& other)
{
    for (const Entry& entry : other.m_entries)
        set(entry.first, entry.second);
}
