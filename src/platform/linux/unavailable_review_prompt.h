/*
 * Reports that no review prompt exists; both requests finish at once and do nothing.
 */
#pragma once
#include "core/platform/review_prompt.h"

class UnavailableReviewPrompt : public ReviewPrompt {
public:
    QCoro::Task<bool> isAvailable() override { co_return false; }
    QCoro::Task<void> requestReview() override { co_return; }
    QCoro::Task<void> openStoreListing() override { co_return; }
};
