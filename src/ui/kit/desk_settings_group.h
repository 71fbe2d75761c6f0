#pragma once
// A group of settings rows: an optional muted title above a rounded card that
// holds the rows (with hairlines between them, indented 44 px so that they
// start under the texts), an optional muted footer under it, and 20 px below.
#include <QWidget>

class DeskLabel;
class QVBoxLayout;

class DeskSettingsGroup : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QString title = {}; // empty: none
        QList<QWidget*> children = {};
        QString footer = {}; // empty: none
    };

    explicit DeskSettingsGroup(Spec spec, QWidget* parent = nullptr);

    // The card's fill: white at 5 % dark, at 72 % light.
    static QColor fill(bool dark);
    void addRow(QWidget* row);
    void setTexts(const QString& title, const QString& footer);
    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* footerLabel() const { return m_footer; }
    QWidget* card() const { return m_card; }
    QList<QWidget*> rows() const { return m_rows; }

  private:
    DeskLabel* m_title;
    DeskLabel* m_footer;
    QWidget* m_titleBox;
    QWidget* m_footerBox;
    QWidget* m_card;
    QVBoxLayout* m_cardLayout;
    QList<QWidget*> m_rows;
};
