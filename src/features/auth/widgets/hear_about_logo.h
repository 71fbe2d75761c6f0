#pragma once
// The logo of a how-did-you-hear option: a tinted circle with the brand's
// glyph (from the packaged Font Awesome font) or an icon, in the code's
// colour. A brand the font lacks, an unknown code or none shows the globe.
// `hearAboutShownOn` says on which platforms an option is listed.
#include <QWidget>
#include <optional>

// "play_store" only off Apple's platforms, "app_store" only on them, every other code everywhere.
bool hearAboutShownOn(const std::optional<QString>& code, const QString& platform);

class HearAboutLogo : public QWidget {
    Q_OBJECT
  public:
    struct Glyph {
        QString text;
        bool brand = false; // Font Awesome, else Material Icons
        QColor color;
    };

    HearAboutLogo(std::optional<QString> code, int size, QWidget* parent = nullptr);

    // What the logo of `code` draws on a dark or light theme.
    static Glyph glyphFor(const std::optional<QString>& code, bool dark);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<QString> m_code;
    int m_size;
};
