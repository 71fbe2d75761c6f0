#pragma once
// The store's in-app review prompt. Unavailable on Linux.
#include <QCoro/QCoroTask>

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<void> requestReview() = 0;
    // Opens the app's page in the store.
    virtual QCoro::Task<void> openStoreListing() = 0;
};
