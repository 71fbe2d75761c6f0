#pragma once
// The screen of "/": five slots chosen by the selected slot, each page built
// the first time its slot is shown and kept with its state afterwards.
#include "core/providers/provider_container.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <array>

class MainNavigationServices;
class QStackedLayout;
class Router;

class MainNavigationScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSlotCount = 5;
    // 2 (the add action) and values out of range show the home slot.
    static int normalizeSlot(int slot);

    // `router` holds the page; its back action is refused on any slot but home.
    explicit MainNavigationScreen(Router& router, QWidget* parent = nullptr);

    int currentSlot() const;
    // The built page of a slot, or null while it has not been shown.
    QWidget* slotPage(int slot) const;

  private:
    void showSlot(int slot);
    void buildSlot(int slot);
    void offerTour(int slot);
    // The assistant counts as seen only while its slot shows and this page is the one on top.
    void tellAssistantShown(int slot);

    QPointer<Router> m_router;
    std::shared_ptr<MainNavigationServices> m_services;
    QStackedLayout* m_stack;
    std::array<QWidget*, kSlotCount> m_pages{};
    QSet<int> m_visited{0};
    Subscription m_slotSubscription;
};
