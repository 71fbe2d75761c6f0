#pragma once
// The surface of the pickers' dialogs: a rounded panel on the desktop surface
// (white, or 0xFF262626 with a thin light border in the dark appearance).
#include <QWidget>

class DialogPanel : public QWidget {
    Q_OBJECT
  public:
    explicit DialogPanel(qreal radius, QWidget* parent = nullptr);

    static QColor fill(bool dark);
    bool isDarkSurface() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal m_radius;
};
