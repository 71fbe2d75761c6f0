#pragma once
// An optional nested record shared between copies, with the interface of
// std::optional. A long history holds the same type, category and wallet in
// thousands of rows: sharing keeps a row small and its copies cheap. Writing
// through a shared value copies it first, so copies never see each other's
// changes.
#include <memory>
#include <optional>
#include <utility>

template <typename T> class SharedOptional {
  public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(const T& value) : m_value(std::make_shared<T>(value)) {}
    SharedOptional(T&& value) : m_value(std::make_shared<T>(std::move(value))) {}
    SharedOptional(const std::optional<T>& value)
    {
        if (value)
            m_value = std::make_shared<T>(*value);
    }
    // Takes a value already shared (several rows reading the same nested text).
    static SharedOptional shared(std::shared_ptr<T> value)
    {
        SharedOptional result;
        result.m_value = std::move(value);
        return result;
    }

    SharedOptional& operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }
    SharedOptional& operator=(const T& value)
    {
        m_value = std::make_shared<T>(value);
        return *this;
    }
    SharedOptional& operator=(T&& value)
    {
        m_value = std::make_shared<T>(std::move(value));
        return *this;
    }
    SharedOptional& operator=(const std::optional<T>& value) { return *this = SharedOptional(value); }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }

    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    T& operator*() { return *detached(); }
    T* operator->() { return detached(); }
    const T& value() const
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    template <typename U> T value_or(U&& fallback) const
    {
        return m_value ? *m_value : T(std::forward<U>(fallback));
    }

    void reset() { m_value.reset(); }
    template <typename... Args> T& emplace(Args&&... args)
    {
        m_value = std::make_shared<T>(std::forward<Args>(args)...);
        return *m_value;
    }

    operator std::optional<T>() const { return m_value ? std::optional<T>(*m_value) : std::nullopt; }

    friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.m_value; }

  private:
    T* detached()
    {
        if (m_value && m_value.use_count() > 1)
            m_value = std::make_shared<T>(*m_value);
        return m_value.get();
    }

    std::shared_ptr<T> m_value;
};
