#pragma once
// The "© OpenStreetMap" credit of a map: a small, slightly transparent white
// chip; a click opens the licence page in the browser.
#include <QAbstractButton>

class OsmAttribution : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr const char* kCopyrightUrl = "https://www.openstreetmap.org/copyright";

    explicit OsmAttribution(QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
