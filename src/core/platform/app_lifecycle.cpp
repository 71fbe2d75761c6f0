#include "core/platform/app_lifecycle.h"

#include <QGuiApplication>

AppLifecycle& AppLifecycle::instance()
{
    static AppLifecycle* lifecycle = new AppLifecycle;
    return *lifecycle;
}

AppLifecycle::AppLifecycle() : m_state(QGuiApplication::applicationState())
{
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::report);
}

void AppLifecycle::report(Qt::ApplicationState state)
{
    m_state = state;
    emit stateChanged(state);
}
