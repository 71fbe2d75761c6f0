#pragma once
// The section frame of a goal's page: an optional bold title on a row that
// can end with one element, then the content, in a bordered rounded card.
// While the content's data is not there, the card shows its loading shapes or
// the load's error with a retry.
#include <QWidget>
#include <functional>

class DeskLabel;
class QLayout;
class QVBoxLayout;

class GoalDetailCard : public QWidget {
    Q_OBJECT
  public:
    explicit GoalDetailCard(const QString& title = {}, QWidget* trailing = nullptr,
                            QWidget* parent = nullptr);

    void addContent(QWidget* child);
    // `shapes` (placeholders, without margins) shimmering, named `name`.
    void addLoading(QLayout* shapes, const QString& name);
    // The error text and a retry button, named `<prefix>Error` and `<prefix>Retry`.
    void addLoadError(const QString& prefix, const QString& message, const QString& retryLabel,
                      std::function<void()> onRetry);
    QVBoxLayout* contentLayout() const { return m_content; }
    QString title() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DeskLabel* m_title = nullptr;
    QVBoxLayout* m_content;
};
