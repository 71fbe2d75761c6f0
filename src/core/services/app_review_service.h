#pragma once
// Asks the store's review prompt to appear once the user has come back a few
// times: at most three times, at least 90 days apart, and never after the user
// went to rate the app.
#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class ReviewPrompt;

class AppReviewService {
  public:
    // Before a request the prompt waits, so that it does not cover the screen
    // the user just opened.
    static constexpr std::chrono::milliseconds kPromptDelay{6000};
    static constexpr int kMinimumStarts = 5;
    static constexpr int kMaximumRequests = 3;
    static constexpr int kDaysBetweenRequests = 90;

    // Over the platform's review prompt.
    AppReviewService();
    explicit AppReviewService(std::shared_ptr<ReviewPrompt> prompt,
                              std::chrono::milliseconds promptDelay = kPromptDelay);

    // Counts this start with a session and requests the prompt when it is time.
    // Never fails.
    QCoro::Task<void> checkAndRequestReview();
    // Never fails.
    QCoro::Task<void> openStoreListing();
    QCoro::Task<void> markAsReviewed();

  private:
    QCoro::Task<void> countStartAndRequest();

    std::shared_ptr<ReviewPrompt> m_prompt;
    std::chrono::milliseconds m_promptDelay;
};
