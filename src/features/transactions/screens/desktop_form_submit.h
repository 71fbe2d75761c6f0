#pragma once
// The submit bar under an entry form or the edit page: "Esc to cancel" on the
// left, the filled accent button on the right. The button is enabled only
// while not loading and given an action; while loading it shows a small white
// ring instead of its label.
#include <QWidget>
#include <functional>

class ButtonLoadingLabel;
class DeskLabel;
class QAbstractButton;

class DesktopFormSubmit : public QWidget {
    Q_OBJECT
  public:
    explicit DesktopFormSubmit(const QString& label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    // No action: the button is disabled.
    void setOnPressed(std::function<void()> onPressed);
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    bool isButtonEnabled() const;
    bool showsSpinner() const;
    QAbstractButton* button() const { return m_button; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void refresh();

    DeskLabel* m_hint;
    QAbstractButton* m_button;
    ButtonLoadingLabel* m_content;
    DeskLabel* m_label;
    std::function<void()> m_onPressed;
    bool m_loading = false;
};
