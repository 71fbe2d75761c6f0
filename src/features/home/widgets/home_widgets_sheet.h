#pragma once
// Which wallets home shows, and in which order: the user drags rows by their
// handle, switches wallets on or off, and saves; the order and visibility of
// every wallet go to the server in one request, and the shared wallets change
// only once the server has accepted them. While a save runs the list is
// locked, so what is sent is what the user sees.
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

class DeskButton;
class ProgressSpinner;
class QAbstractButton;
class QVBoxLayout;
struct WalletHomePreference;

class HomeWidgetsSheet : public QWidget {
    Q_OBJECT
  public:
    struct Entry {
        Wallet wallet;
        bool hidden = false;
    };

    // `wallets` in home order, hidden ones included.
    HomeWidgetsSheet(QList<Wallet> wallets, std::optional<qint64> userId, QWidget* parent = nullptr);
    ~HomeWidgetsSheet() override;

    const QList<Entry>& entries() const { return m_entries; }
    bool isSaving() const { return m_saving; }
    // The entry dragged from `from` dropped at `to` (positions before the move).
    // Refused while a save runs.
    bool moveEntry(int from, int to);
    // The switch of the entry at `position`; refused while a save runs.
    bool setShown(int position, bool shown);
    QList<WalletHomePreference> preferences() const;
    void savePreferences();

    DeskButton* saveButton() const { return m_save; }
    QAbstractButton* switchAt(int position) const;
    QWidget* handleAt(int position) const;
    QString balanceTextAt(int position) const;

    // Drag by a row's handle (positions in this widget's coordinates).
    void beginDrag(int position);
    void dragTo(int y);
    void endDrag();

    // Three quarters of the window's height, at most 640 px, whatever its content: the list
    // scrolls. Read at each placing, so that it follows the window's size.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

  private:
    void rebuildRows();
    void showSaving(bool saving);
    QCoro::Task<void> save();
    int dropSlotAt(int y) const;

    QList<Entry> m_entries;
    std::optional<qint64> m_userId;
    bool m_french;
    bool m_saving = false;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowWidgets;
    DeskButton* m_save;
    ProgressSpinner* m_spinner;
    std::optional<int> m_dragFrom;
    std::optional<int> m_dropSlot;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
