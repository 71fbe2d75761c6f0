#pragma once
// A country's flag for a country code, `width` wide and 3/4 as high, with
// 4 px corners and a thin frame; where no flag picture is bundled for the
// code, a grey plate reading the upper-cased code.
#include <QImage>
#include <QWidget>

class CountryFlagIcon : public QWidget {
    Q_OBJECT
  public:
    CountryFlagIcon(const QString& countryCode, int width, QWidget* parent = nullptr);

    // The trimmed, upper-cased code.
    static QString normalize(const QString& code);
    // The bundled flag of a two-letter code (":/assets/flags/<CODE>.png"), or a null image.
    static QImage flagFor(const QString& code);

    QString code() const { return m_code; }
    bool showsFlag() const { return !m_flag.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_code;
    QImage m_flag;
};
