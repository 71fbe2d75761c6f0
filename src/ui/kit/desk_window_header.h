#pragma once
// The header of sheet pages: 56 px high, the title on one line (cut with an
// ellipsis) and a close button that asks the page's navigator to close it;
// the sheet then gives its opener nothing.
#include <QWidget>

class DeskLabel;
class DeskPlainIconButton;

class DeskWindowHeader : public QWidget {
    Q_OBJECT
  public:
    explicit DeskWindowHeader(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    DeskLabel* titleLabel() const { return m_title; }
    DeskPlainIconButton* closeButton() const { return m_close; }

  private:
    DeskLabel* m_title;
    DeskPlainIconButton* m_close;
};

inline DeskWindowHeader* deskWindowHeader(const QString& title)
{
    return new DeskWindowHeader(title);
}
