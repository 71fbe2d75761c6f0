#pragma once
// The ring of the spending panel: one section per line, starting at the top,
// 2 apart, and in the hole the word "total", the short total and the currency.
#include <QColor>
#include <QList>
#include <QWidget>

class AnalyticsDonut : public QWidget {
    Q_OBJECT
  public:
    struct Section {
        double amount = 0;
        QColor color;
    };

    static constexpr qreal kHoleRadius = 64;
    static constexpr qreal kThickness = 22;

    AnalyticsDonut(QList<Section> sections, QStringList centre, QWidget* parent = nullptr);

    const QList<Section>& sections() const { return m_sections; }
    // The three lines in the hole, top to bottom.
    const QStringList& centre() const { return m_centre; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<Section> m_sections;
    QStringList m_centre;
};
