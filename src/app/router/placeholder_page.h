#pragma once
// Stands in for a screen whose own work has not landed yet: names the screen,
// its route and its arguments.
#include <QWidget>

class QLabel;

class PlaceholderPage : public QWidget {
    Q_OBJECT
  public:
    PlaceholderPage(const QString& screen, const QString& routeName, const QStringList& arguments = {},
                    QWidget* parent = nullptr);
    QString text() const;

  private:
    QLabel* m_label;
};
