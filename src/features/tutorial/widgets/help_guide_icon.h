#pragma once
// A guide's icon on a rounded tile: in the guide's colour on a light tint of
// it, or white on translucent white on a selected row.
#include <QColor>
#include <QWidget>

class HelpGuideIcon : public QWidget {
    Q_OBJECT
  public:
    HelpGuideIcon(const QString& icon, const QColor& color, int size, QWidget* parent = nullptr);
    void setSelected(bool selected);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_icon;
    QColor m_color;
    bool m_selected = false;
};
