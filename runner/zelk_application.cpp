#include "zelk_application.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

HeapArenas::HeapArenas()
{
#ifdef __GLIBC__
    // A long history is read and indexed on the pool's threads; with one heap
    // per thread their blocks stay apart and the peak memory grows with the
    // number of cores. Two heaps keep it flat.
    mallopt(M_ARENA_MAX, 2);
#endif
}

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
