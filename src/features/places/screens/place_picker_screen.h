#pragma once
// The screen on which the user chooses the place of an expense: a search over
// the saved places and the map data at once, and while the field holds less
// than two characters the places near the device and the recent ones. A
// map-data place is saved before it is handed back, so the form always
// receives a saved place.
#include "core/platform/location_services.h"
#include "features/places/models/location_result.h"
#include "features/places/models/nearby_places.h"
#include "features/places/models/osm_place.h"
#include "features/places/models/place.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class PlacePickerRow;
class QLineEdit;
class QTimer;
class QVBoxLayout;

// The picker's answer: a place, or none when the expense is to lose its place.
struct PlaceSelection {
    std::optional<Place> place;
};

class PlacePickerScreen : public QWidget {
    Q_OBJECT
  public:
    // Opens the map on which the user places a pin and saves the spot; nothing
    // when the user leaves it without confirming.
    using MapPicker =
        std::function<QCoro::Task<std::optional<Place>>(QWidget* context, std::optional<GeoPosition> start)>;
    static constexpr int kDebounceMs = 350;
    static constexpr int kRecentLimit = 10;

    PlacePickerScreen(std::optional<Place> current, std::function<void(PlaceSelection)> choose,
                      QWidget* parent = nullptr);
    ~PlacePickerScreen() override;

    // The map picker behind "choose on the map"; without one the row is not offered.
    static void setMapPicker(MapPicker picker);
    static MapPicker mapPicker();

    QLineEdit* searchField() const { return m_search; }
    // The rows shown, top to bottom.
    QList<PlacePickerRow*> rows() const;
    // The headers, notices and empty texts shown, top to bottom.
    QStringList texts() const;
    // How many placeholder rows show.
    int placeholderRows() const;
    bool isSearching() const { return m_searching; }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QCoro::Task<void> loadRecent();
    QCoro::Task<void> locate();
    void onQueryChanged(const QString& text);
    void startDetachedSearch();
    QCoro::Task<void> runSearch(QString query);
    QCoro::Task<void> openMap();
    // Enter in the field: the first hit of a search, saved places first.
    bool pickFirstHit();
    void pick(const Place& place);
    QCoro::Task<void> pickOsm(OsmPlace hit);
    void finish(PlaceSelection result);

    void render();
    void browseSections(QVBoxLayout* list);
    void searchResults(QVBoxLayout* list);
    PlacePickerRow* placeTile(const Place& place, bool withDistance);
    PlacePickerRow* osmTile(const OsmPlace& hit);
    QWidget* header(const QString& text);
    QWidget* emptyText(const QString& text);
    QWidget* locationNotice(LocationIssue issue);
    QWidget* skeleton(int count);
    QString languageCode() const;

    std::optional<Place> m_current;
    std::function<void(PlaceSelection)> m_choose;
    bool m_started = false;
    bool m_closed = false;

    bool m_locating = true;
    std::optional<LocationResult> m_location;
    std::optional<NearbyPlaces> m_nearby;
    bool m_loadingNearby = false;
    std::optional<QList<Place>> m_recent;
    bool m_recentFailed = false;
    QString m_query;
    bool m_searching = false;
    QList<Place> m_savedHits;
    QList<OsmPlace> m_osmHits;
    int m_searchGeneration = 0;
    std::optional<QString> m_savingOsmId;

    QLineEdit* m_search;
    QTimer* m_debounce;
    QWidget* m_scrollBody;
    QVBoxLayout* m_scrollLayout;
    QWidget* m_list = nullptr;
};

// Opens the picker in a sheet over the window of `context`; nothing when it
// was closed without a choice.
QCoro::Task<std::optional<PlaceSelection>> showPlacePicker(QWidget* context, std::optional<Place> current);
