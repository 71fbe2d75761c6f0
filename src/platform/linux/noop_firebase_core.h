/*
 * Stands in for Firebase where initialize() has nothing to do.
 */
#pragma once
#include "core/platform/firebase_core.h"

class NoopFirebaseCore : public FirebaseCore {
public:
    QCoro::Task<void> initialize() override { co_return; }
};
