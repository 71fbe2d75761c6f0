#pragma once
// The frame of a desktop content page: a scrolling column at most `maxWidth`
// wide (28 px side margins, 40 px at the bottom) with the title row (a back
// button when the page's navigator can go back, the title and subtitle, the
// actions 8 px apart), 18 px, and the page's children one under the other.
#include <QList>
#include <QWidget>

class DeskIconButton;
class DeskLabel;
class QHBoxLayout;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

class DeskPage : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QString title = {};
        QString subtitle = {}; // empty: none
        QList<QWidget*> actions = {};
        QList<QWidget*> children = {};
        qreal maxWidth = 1100;
    };

    explicit DeskPage(Spec spec, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // Adds a child under the others, stretched to the column's width.
    void addChild(QWidget* child);
    // Adds an action after the others on the title row.
    void addAction(QWidget* action);

    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* subtitleLabel() const { return m_subtitle; }
    // Shown only while the page's navigator can go back.
    DeskIconButton* backButton() const { return m_back; }
    QWidget* column() const { return m_column; }
    QScrollArea* scrollArea() const { return m_scroll; }
    qreal maxWidth() const { return m_maxWidth; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followNavigator();
    void placeColumn();

    qreal m_maxWidth;
    QScrollArea* m_scroll;
    QWidget* m_body;
    QWidget* m_column;
    QVBoxLayout* m_children;
    QHBoxLayout* m_titleRow;
    int m_actions = 0;
    DeskIconButton* m_back;
    QSpacerItem* m_backGap = nullptr;
    DeskLabel* m_title;
    DeskLabel* m_subtitle;
};
