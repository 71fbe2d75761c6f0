#pragma once
// Request or response headers: names compare without regard to case, the first
// spelling of a name is kept, and setting a name replaces every entry of it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <initializer_list>

class HttpHeaders {
  public:
    using Entry = QPair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Entry> entries);

    bool contains(QByteArrayView name) const;
    // Empty when absent.
    QByteArray value(QByteArrayView name) const;
    void set(const QByteArray& name, const QByteArray& value);
    void remove(QByteArrayView name);
    // Sets every entry of `other`, replacing entries of the same names.
    void merge(const HttpHeaders& other);

    const QList<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool operator==(const HttpHeaders&) const = default;

  private:
    QList<Entry> m_entries;
};
