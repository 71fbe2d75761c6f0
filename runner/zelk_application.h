#pragma once
// The application object: an exception escaping an event handler goes to the
// handler the App installed, and the event loop goes on.
#include "core/platform/app_host.h"

#include <QApplication>

class ZelkApplication : public QApplication {
public:
    ZelkApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void setUncaughtErrorHandler(UncaughtErrorHandler handler) { m_handler = std::move(handler); }

private:
    UncaughtErrorHandler m_handler;
};
