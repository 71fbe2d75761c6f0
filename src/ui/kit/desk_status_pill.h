#pragma once
// A small capsule with a 12 px semibold label. An on/off one is green when on
// and muted when off, filled with the same colour at 12 %. One in a status's
// own colour is filled with it at 16 % (dark) or 10 % (light), its label mixed
// 12 % toward white (dark) or black (light), and a little roomier.
#include <QColor>
#include <QWidget>

class DeskStatusPill : public QWidget {
    Q_OBJECT
  public:
    DeskStatusPill(const QString& label, bool on, QWidget* parent = nullptr);
    DeskStatusPill(const QString& label, QColor tone, QWidget* parent = nullptr);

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
    bool m_on = false;
    QColor m_tone; // invalid for an on/off pill
};
