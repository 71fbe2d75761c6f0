#pragma once
// An optional nested record shared between copies, with the interface of
// std::optional. A long history holds the same type, category and wallet in
// thousands of rows: sharing keeps a row small and its copies cheap, and the
// value is one pointer wide (its count lives with the record). Writing through
// a shared value copies it first, so copies never see each other's changes.
#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <optional>
#include <utility>

template <typename T> class SharedOptional {
  public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(const T& value) : m_node(new Node(value)) {}
    SharedOptional(T&& value) : m_node(new Node(std::move(value))) {}
    SharedOptional(const std::optional<T>& value)
    {
        if (value)
            m_node = new Node(*value);
    }

    SharedOptional& operator=(std::nullopt_t)
    {
        m_node.reset();
        return *this;
    }
    SharedOptional& operator=(const T& value)
    {
        m_node = new Node(value);
        return *this;
    }
    SharedOptional& operator=(T&& value)
    {
        m_node = new Node(std::move(value));
        return *this;
    }
    SharedOptional& operator=(const std::optional<T>& value) { return *this = SharedOptional(value); }

    bool has_value() const { return m_node.data() != nullptr; }
    explicit operator bool() const { return has_value(); }

    const T& operator*() const { return m_node->value; }
    const T* operator->() const { return &m_node->value; }
    T& operator*() { return *detached(); }
    T* operator->() { return detached(); }
    const T& value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_node->value;
    }
    template <typename U> T value_or(U&& fallback) const
    {
        return has_value() ? m_node->value : T(std::forward<U>(fallback));
    }

    void reset() { m_node.reset(); }
    template <typename... Args> T& emplace(Args&&... args)
    {
        m_node = new Node(T(std::forward<Args>(args)...));
        return m_node->value;
    }

    operator std::optional<T>() const { return has_value() ? std::optional<T>(m_node->value) : std::nullopt; }

    friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.has_value(); }

  private:
    struct Node : QSharedData {
        explicit Node(T v) : value(std::move(v)) {}
        T value;
    };

    T* detached()
    {
        if (!has_value())
            return nullptr;
        m_node.detach();
        return &m_node->value;
    }

    QExplicitlySharedDataPointer<Node> m_node;
};
