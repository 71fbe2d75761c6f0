/*
 * Shows one page at a time in a stacked layout whose index equals the slot number. The
 * selected-index provider drives it: a change runs the subscription, which reports whether the
 * assistant shows, offers the slot's tour and then switches the page, building it on the first
 * visit. The back action goes through the same provider. The constructor shows the first page at
 * once and leaves the tour, counter, budget and category calls to the event loop.
 */
#include "app/router/main_navigation_screen.h"

#include "app/router/main_navigation_services.h"
#include "app/router/placeholder_page.h"
#include "features/ask_zelk/screens/ask_zelk_screen.h"
#include "features/home/screens/home_screen.h"
#include "features/planning/screens/planning_screen.h"
#include "features/profile/screens/profile_screen.h"
#include "ui/navigation/router.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

namespace {
constexpr int kHomeSlot = 0;
constexpr int kAssistantSlot = 1;

QString tourIdOf(int slot)
{
    switch (slot) {
    case 0:
        return QStringLiteral("home");
    case 1:
        return QStringLiteral("ask_zelk");
    case 4:
        return QStringLiteral("profile");
    default:
        return {}; // the planning tab plays its own tours
    }
}

QWidget* buildSlotPage(int slot)
{
    switch (slot) {
    case 0:
        return new HomeScreen;
    case 1:
        return new AskZelkScreen;
    case 3:
        return new PlanningScreen;
    case 4:
        return new ProfileScreen(true);
    default:
        return nullptr;
    }
}

// These services are application-wide and handle their own failures; one that
// still escapes must not reach the screen.
template <typename T> void startIgnoringFailure(QCoro::Task<T> task)
{
    // The task travels as a parameter, which the coroutine keeps in its own frame; a capture would
    // die with this temporary lambda while the work is still suspended. A QCoro task starts at
    // once and runs on after its handle is dropped, so `detached` may go out of scope here.
    [[maybe_unused]] auto detached = [](QCoro::Task<T> inner) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
        }
    }(std::move(task));
}
} // namespace

int MainNavigationScreen::normalizeSlot(int slot)
{
    // So -1, 2 and 5 become 0, while 4 stays 4.
    return slot < 0 || slot >= kSlotCount || slot == 2 ? kHomeSlot : slot;
}

MainNavigationScreen::MainNavigationScreen(Router& router, QWidget* parent)
    : QWidget(parent), m_router(&router), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("mainNavigation"));
    setAttribute(Qt::WA_TranslucentBackground); // the frame's backdrop shows through
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Empty widgets hold the places, so that a page built later lands at the index of its slot.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto* empty = new QWidget(this);
        empty->setFixedSize(0, 0);
        m_stack->addWidget(empty);
        m_pages[slot] = empty;
    }

    ProviderContainer& container = ProviderContainer::current();
    m_services = container.read(mainNavigationServicesProvider);
    // m_visited starts with 0 in it, so showSlot() would take home as built and leave the empty
    // widget there.
    buildSlot(kHomeSlot); // visited from the start, whatever slot comes first
    showSlot(normalizeSlot(container.read(selectedBottomNavIndexProvider)));

    m_slotSubscription =
        container.listen(selectedBottomNavIndexProvider, [this](const int& previous, const int& next) {
            // Gets the new slot as an argument, since currentSlot() still gives the old one until
            // showSlot() has run.
            tellAssistantShown(normalizeSlot(next));
            if (next != previous)
                offerTour(normalizeSlot(next));
            showSlot(normalizeSlot(next));
        });
    // A page over this one hides the assistant as well as another slot does.
    connect(&router, &Router::changed, this, [this] { tellAssistantShown(currentSlot()); });

    router.setPopGuard(this, [this] {
        if (currentSlot() == kHomeSlot)
            return true;
        // Set through the provider, so that the subscription above switches the page. From slot 4,
        // one back action leads home and the next may leave the screen.
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(kHomeSlot);
        return false;
    });

    startIgnoringFailure(m_services->requestPermissionIfNeeded());
    // Queued, because tellAssistantShown() looks for this page in the router, which cannot list it
    // while its builder is still constructing it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            tellAssistantShown(currentSlot());
            startIgnoringFailure(m_services->loadUnreadCount());
            m_services->listenToUnreadCountUpdates();
        },
        Qt::QueuedConnection);
    // After the first frame: the current slot's tour, the budget channel, the category lists.
    QTimer::singleShot(0, this, [this] {
        offerTour(normalizeSlot(ProviderContainer::current().read(selectedBottomNavIndexProvider)));
        startIgnoringFailure(m_services->ensureBudgetConnection());
        startIgnoringFailure(m_services->keepCategoriesAtHand());
    });
}

void MainNavigationScreen::tellAssistantShown(int slot)
{
    const bool onTop = m_router && !m_router->pages().isEmpty() && m_router->pages().last().widget == this;
    m_services->setZelkTabVisible(onTop && slot == kAssistantSlot);
}

int MainNavigationScreen::currentSlot() const
{
    return m_stack->currentIndex();
}

QWidget* MainNavigationScreen::slotPage(int slot) const
{
    return slot >= 0 && slot < kSlotCount && slot != 2 && m_visited.contains(slot) ? m_pages[slot] : nullptr;
}

void MainNavigationScreen::showSlot(int slot)
{
    if (!m_visited.contains(slot)) {
        m_visited.insert(slot);
        buildSlot(slot);
    }
    m_stack->setCurrentIndex(slot);
}

void MainNavigationScreen::buildSlot(int slot)
{
    QWidget* page = buildSlotPage(slot);
    if (!page)
        return;
    QWidget* empty = m_pages[slot];
    // For slot 3, the page goes in at 3 and pushes the empty widget to 4 and slot 4 to 5; removing
    // the empty one brings slot 4 back to 4. The layout's current index can shift meanwhile, which
    // is why showSlot() sets it after the build.
    m_stack->insertWidget(slot, page);
    m_stack->removeWidget(empty);
    delete empty;
    m_pages[slot] = page;
}

void MainNavigationScreen::offerTour(int slot)
{
    const QString tourId = tourIdOf(slot);
    if (tourId.isEmpty() || !m_services->hasTour(tourId))
        return;
    startIgnoringFailure(m_services->maybeShowTour(this, tourId));
}
