#pragma once
// The map on which the user places a pin, sees the address under it and saves
// the spot as a named place. The address is looked up 600 ms after the map
// comes to rest; an answer for a spot the map has left is dropped. The name follows the
// address until the user types one.
#include "core/platform/location_services.h"
#include "features/places/models/place.h"
#include "features/places/models/reverse_address.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;
class ProgressSpinner;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TileMapView;
class PlacePin;

class PlaceMapPickerScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLookupDelayMs = 600;
    static constexpr int kStartZoom = 17;
    static constexpr int kMinZoom = 3;
    static constexpr int kMaxZoom = 19;
    static constexpr int kNameLimit = 120;
    static constexpr GeoPosition kDefaultCentre{-18.8792, 47.5079};

    // `saved` receives the created place just before the screen closes.
    PlaceMapPickerScreen(std::optional<GeoPosition> start, std::function<void(Place)> saved,
                         QWidget* parent = nullptr);
    ~PlaceMapPickerScreen() override;

    TileMapView* map() const { return m_map; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* confirmButton() const { return m_confirm; }
    // The my-location button; null without a reference position.
    QWidget* myLocationButton() const { return m_myLocation; }
    QString addressText() const;
    QString nameErrorText() const;
    bool isResolving() const { return m_resolving; }
    bool isSaving() const { return m_saving; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void onMoved(GeoPosition centre);
    QCoro::Task<void> reverse();
    QCoro::Task<void> confirm();
    void onNameEdited(const QString& text);
    void render();
    void placeOverlays();

    std::function<void(Place)> m_saved;
    std::optional<GeoPosition> m_reference;
    GeoPosition m_centre;
    QWidget* m_mapArea;
    TileMapView* m_map;
    PlacePin* m_pin;
    QLabel* m_hint;
    QWidget* m_myLocation = nullptr;
    DeskLabel* m_address;
    DeskLabel* m_nameLabel;
    QLineEdit* m_name;
    DeskLabel* m_nameErrorLabel;
    QPushButton* m_confirm;
    ProgressSpinner* m_spinner;
    QTimer* m_lookup;
    int m_generation = 0;
    bool m_resolving = true;
    std::optional<QString> m_addressValue;
    bool m_nameEdited = false;
    bool m_saving = false;
    bool m_showNameError = false;
};

// Opens the map picker over `context`; the created place, or nothing when the
// user leaves without saving.
QCoro::Task<std::optional<Place>> showPlaceMapPicker(QWidget* context, std::optional<GeoPosition> start);
