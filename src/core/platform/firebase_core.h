#pragma once
// The messaging back-end's core initialisation. Nothing to set up on Linux,
// but start-up keeps the step so another platform can slot one in.
#include <QCoro/QCoroTask>

class FirebaseCore {
public:
    virtual ~FirebaseCore() = default;
    virtual QCoro::Task<void> initialize() = 0;
};
