#pragma once
// A small capsule with a 12 px semibold label: green when on, muted when off,
// filled with the same colour at 12 %.
#include <QWidget>

class DeskStatusPill : public QWidget {
    Q_OBJECT
  public:
    DeskStatusPill(const QString& label, bool on, QWidget* parent = nullptr);

    void setState(const QString& label, bool on);
    QString label() const { return m_label; }
    bool isOn() const { return m_on; }
    static QColor color(bool on, bool dark);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_label;
    bool m_on;
};
