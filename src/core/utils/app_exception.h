#pragma once
// The failure that services throw: an English text or a machine key (such as
// "TOO_MANY_ATTEMPTS:60") that screens turn into a message for the user.
// The text never holds a secret (token, password, code).
#include <QString>
#include <stdexcept>

class AppException : public std::runtime_error {
  public:
    explicit AppException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

  private:
    QString m_message;
};
