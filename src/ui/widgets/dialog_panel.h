#pragma once
// The surface of the pickers' dialogs: a rounded panel on the desktop surface
// (white, or 0xFF262626 with a thin light border in the dark appearance), or
// white in both appearances.
#include <QWidget>

class DialogPanel : public QWidget {
    Q_OBJECT
  public:
    enum class Look { Themed, White };

    explicit DialogPanel(qreal radius, Look look = Look::Themed, QWidget* parent = nullptr);

    static QColor fill(Look look, bool dark);
    bool isDarkSurface() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal m_radius;
    Look m_look;
};
