#pragma once
// The label of a button that may be busy: while loading, the label turns
// fully transparent but keeps its place, and a spinner turns over it, so that
// the button keeps its size. The button decides whether it can be clicked.
#include <QColor>
#include <QWidget>

class ProgressSpinner;

class ButtonLoadingLabel : public QWidget {
    Q_OBJECT
  public:
    // Takes over `label`.
    ButtonLoadingLabel(QWidget* label, QColor color, qreal size = 20, QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    QWidget* label() const { return m_label; }
    ProgressSpinner* spinner() const { return m_spinner; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_label;
    ProgressSpinner* m_spinner;
    bool m_loading = false;
};
