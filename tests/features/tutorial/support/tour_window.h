#pragma once
// A desktop window with one screen on it, a tutorial service of its own that
// shows its tours after 10 ms, and the tour on screen.
#include "core/services/auth_storage_service.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desktop_layout.h"

#include <chrono>
#include <functional>

struct TourWindow : LayerHost {
    QWidget* screen = new QWidget(&window);
    TutorialService service{platform->preferences,
                            std::make_shared<AuthStorageService>(platform->secureStorage)};

    TourWindow()
    {
        (new DesktopLayout(&window))->set(true, false);
        screen->setGeometry(0, 0, 1000, 800);
        screen->show();
        service.setShowDelay(std::chrono::milliseconds(10));
    }

    void signIn(qint64 userId)
    {
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(userId));
    }

    TutorialOverlay* overlay() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<TutorialOverlay*>(layers.last());
    }

    // Starts maybeShow; answers whether `tour` came on screen, after `whileShown`
    // has taken it to its end.
    bool plays(const TutorialTour& tour, const std::function<void(TutorialOverlay*)>& whileShown)
    {
        QCoro::Task<void> task = service.maybeShow(screen, tour);
        if (!QTest::qWaitFor([&] { return overlay() || task.isReady(); }, 5000) || !overlay()) {
            runTask(std::move(task));
            return false;
        }
        whileShown(overlay());
        runTask(std::move(task));
        return true;
    }
};
