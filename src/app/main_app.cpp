/*
 * Builds the root widget tree inside a layout without margins. The lock gate is the direct child;
 * its builder creates the routed content, with the desktop frame around the avatar gate and the
 * router view innermost.
 */
#include "app/main_app.h"

#include "app/desktop/desktop_frame.h"
#include "features/profile/widgets/avatar_required_gate.h"
#include "features/security/widgets/app_lock_gate.h"
#include "ui/kit/drag_scrolling.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/widgets/application_quit.h"

#include <QVBoxLayout>

MainApp::MainApp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainApp"));
    DragScrolling::install();
    ApplicationQuit::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The routes start only once the lock gate knows whether to lock.
    m_lockGate = new AppLockGate(
        [this] {
            // Stored here so that routerView() stops returning null once the gate calls this
            // builder.
            m_routerView = new RouterView(ProviderContainer::current().read(routerProvider));
            return new DesktopFrame(new AvatarRequiredGate(m_routerView));
        },
        this);
    layout->addWidget(m_lockGate);
}
