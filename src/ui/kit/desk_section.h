#pragma once
// A section heading of a desk page: the title, and a short trailing view
// (a note) at its end; 0 px above the first section of a page, 22 px above
// later ones, 10 px below.
#include <QWidget>

class DeskLabel;

class DeskSection : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLaterSpacing = 22;

    DeskSection(const QString& title, QWidget* trailing = nullptr, int topSpacing = 0,
                QWidget* parent = nullptr);

    void setTitle(const QString& title);
    DeskLabel* titleLabel() const { return m_title; }
    QWidget* trailing() const { return m_trailing; }

  private:
    DeskLabel* m_title;
    QWidget* m_trailing;
};
