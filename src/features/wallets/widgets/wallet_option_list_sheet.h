#pragma once
// A titled list of choices in a sheet (currencies, wallet types): each row
// with an optional leading image and its name; the selected one in the accent
// colour, bold, with a check. A click closes the sheet with the row's index.
#include <QList>
#include <QWidget>
#include <functional>

class WalletChoiceTile;

struct WalletOption {
    QString title;
    std::function<QWidget*()> leading = {}; // none: no image
    bool selected = false;
};

class WalletOptionListSheet : public QWidget {
    Q_OBJECT
  public:
    WalletOptionListSheet(const QString& title, const QList<WalletOption>& options,
                          QWidget* parent = nullptr);

    QList<WalletChoiceTile*> rows() const { return m_rows; }
    void choose(int index);

  private:
    QList<WalletChoiceTile*> m_rows;
};
