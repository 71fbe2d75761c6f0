#pragma once
// The view of a page whose load failed with nothing to show: a red cloud,
// the message, and a retry button under it, centred in a column with
// `padding` px above and below. The retry also runs by itself when the
// server answers again after being unreachable.
#include <QWidget>
#include <functional>

class DeskButton;
class DeskLabel;

class DeskLoadError : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QString message = {};
        QString retryLabel = {};
        std::function<void()> onRetry = {};
        int padding = 40;
    };

    explicit DeskLoadError(Spec spec, QWidget* parent = nullptr);

    DeskLabel* message() const { return m_message; }
    DeskButton* retryButton() const { return m_retry; }

  private:
    DeskLabel* m_message;
    DeskButton* m_retry;
};
