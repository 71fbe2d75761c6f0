#pragma once
// The places the user saved with expenses, with how often each was used:
// a table with a rename and a delete per row and, on a wide page, the
// details of the selected place beside it. Loaded once when shown; renames
// and deletions update the list from the server's answers.
#include "features/places/models/place.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class DeskEmpty;
class DeskPage;
class DeskRow;
class QHBoxLayout;

class ManagePlacesScreen : public QWidget {
    Q_OBJECT
  public:
    // The content area from which the details panel shows beside the table.
    static constexpr int kWideFrom = 820;

    explicit ManagePlacesScreen(QWidget* parent = nullptr);

    // The usage line of a place ("Used 5 times").
    static QString usageText(const Place& place);
    // "3 places saved with your expenses", in the current language.
    static QString countText(int count);

    DeskPage* page() const { return m_page; }
    QList<DeskRow*> rows() const { return m_rows; }
    // The details panel while it shows, else null.
    QWidget* detailsPanel() const { return m_details; }
    DeskEmpty* emptyPanel() const { return m_empty; }
    bool isLoading() const { return !m_places.has_value(); }
    // A rename or a deletion is on its way.
    bool isBusy() const { return m_busy; }
    // The place the table marks and the panel shows.
    std::optional<Place> selectedPlace() const;
    // Run a row's menu entries (the menu calls these too); one change at a time.
    QCoro::Task<void> rename(Place place);
    QCoro::Task<void> deletePlace(Place place);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QCoro::Task<void> load();
    void showMessage(const QString& text);
    void showError(const std::exception_ptr& error);
    void render();
    bool isWide() const;
    QWidget* table(const QList<Place>& places, const std::optional<Place>& selected);
    QWidget* details(const Place& place);

    std::optional<QList<Place>> m_places;
    bool m_loadFailed = false;
    bool m_busy = false; // a rename or a deletion is on its way
    std::optional<qint64> m_selectedId;
    bool m_started = false;
    bool m_renderedWide = false;

    DeskPage* m_page;
    QWidget* m_body = nullptr;
    QWidget* m_details = nullptr;
    DeskEmpty* m_empty = nullptr;
    QList<DeskRow*> m_rows;
};
