#include "app/main_app.h"

#include "app/desktop/desktop_frame.h"
#include "app/router/router_provider.h"
#include "app/router/router_view.h"

#include <QVBoxLayout>

MainApp::MainApp(QWidget* parent)
    : QWidget(parent), m_routerView(new RouterView(ProviderContainer::current().read(routerProvider), this))
{
    setObjectName(QStringLiteral("MainApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DesktopFrame(m_routerView, this));
}
