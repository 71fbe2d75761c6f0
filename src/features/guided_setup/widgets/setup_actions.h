#pragma once
// The bottom bar of a setup step: a top hairline, then at the right the
// secondary text action and the primary filled button. Hidden when the step
// has neither.
#include <QWidget>
#include <functional>
#include <optional>

class SetupPrimaryButton;
class SetupTextButton;

class SetupActions : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        std::optional<QString> primaryLabel = {};
        std::function<void()> onPrimary = {};
        bool loading = false;
        std::optional<QString> secondaryLabel = {};
        std::function<void()> onSecondary = {};
    };
    explicit SetupActions(QWidget* parent = nullptr);
    void set(Spec spec);
    // Keeps the bar after the step's content in the Tab order, once the content drawn anew shows.
    void keepLastInTabOrder();

    SetupPrimaryButton* primary() const { return m_primary; }
    SetupTextButton* secondary() const { return m_secondary; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Spec m_spec;
    SetupPrimaryButton* m_primary;
    SetupTextButton* m_secondary;
};
