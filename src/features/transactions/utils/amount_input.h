#pragma once
// Reading a typed amount. Both "." and "," are accepted as decimal separator,
// and "." "," and white space as thousands separators; a separator followed by
// exactly three digits (after a non-zero integer part) groups thousands.
#include <QString>
#include <optional>
#include <stdexcept>

struct SplitAmount {
    QString integerPart;
    std::optional<QString> decimalPart; // present, maybe empty, when a decimal separator was typed
};

SplitAmount splitAmount(const QString& text);

// The amount, or nothing when the text holds none.
std::optional<double> parseAmountInput(const QString& text);

class InvalidAmountError : public std::runtime_error {
  public:
    explicit InvalidAmountError(QString source)
        : std::runtime_error("Invalid amount"), m_source(std::move(source))
    {
    }
    const QString& source() const { return m_source; }

  private:
    QString m_source;
};

// parseAmountInput, or InvalidAmountError carrying the typed text.
double requireAmountInput(const QString& text);
