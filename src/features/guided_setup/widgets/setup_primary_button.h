#pragma once
// The guided setup's filled button: accent background, white semi-bold label,
// 12 px corners. While loading it keeps its place, dims to 75 % and shows a
// white ring instead of the label; without a callback it is drawn disabled
// (border colour, secondary label) and ignores clicks.
#include <QAbstractButton>
#include <functional>

class ProgressSpinner;

class SetupPrimaryButton : public QAbstractButton {
    Q_OBJECT
  public:
    SetupPrimaryButton(QSize minimum, qreal fontSize, qreal radius, QWidget* parent = nullptr);
    void set(const QString& label, std::function<void()> onPressed, bool loading = false);
    bool isLoading() const { return m_loading; }
    bool isActive() const { return m_onPressed && !m_loading; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QSize m_minimum;
    qreal m_fontSize;
    qreal m_radius;
    std::function<void()> m_onPressed;
    bool m_loading = false;
    ProgressSpinner* m_spinner;
};
