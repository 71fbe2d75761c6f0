/*
 * Delivers events inside a catch-all; with no handler installed the exception is dropped, and
 * either way notify returns false.
 */
#include "zelk_application.h"

ZelkApplication::ZelkApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZelkApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_handler)
            m_handler(std::current_exception());
        return false;
    }
}
