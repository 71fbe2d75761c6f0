/*
 * Holds an optional value and an exception pointer, and derives the state from which of them is
 * set. The factories are the only way to build one from scratch, and each fills at most one of the
 * two, so value and error never coexist.
 */
#pragma once
// The state of a value computed asynchronously: loading, a value, or an error.
#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

template <typename T> class AsyncValue {
  public:
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue fromValue(T value)
    {
        AsyncValue result;
        result.m_value.emplace(std::move(value));
        return result;
    }
    static AsyncValue fromError(std::exception_ptr error)
    {
        AsyncValue result;
        result.m_error = std::move(error);
        return result;
    }

    // Loading is the absence of both, so a null pointer given to fromError also reads as loading.
    bool isLoading() const { return !m_value && !m_error; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return static_cast<bool>(m_error); }

    // Throws std::logic_error while there is no value.
    const T& value() const
    {
        if (!m_value)
            throw std::logic_error("AsyncValue has no value");
        return *m_value;
    }
    // The fallback serves for loading and error alike.
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    std::exception_ptr error() const { return m_error; }
    // The error's text, empty when there is none.
    QString errorMessage() const
    {
        if (!m_error)
            return {};
        // An exception pointer can be inspected only by rethrowing it.
        try {
            std::rethrow_exception(m_error);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("unknown error");
        }
    }

  private:
    AsyncValue() = default;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};
