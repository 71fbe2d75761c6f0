#pragma once
// The frosted translucent panel behind sheets, the guided setup and the lock
// screen: a blurred copy of what lies behind it under a vertical tint, with a
// light border and a deep drop shadow. Without a backdrop source (nothing to
// blur) the tint alone is drawn, over a solid base so it stays readable.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <utility>

class DeskGlass : public QWidget {
    Q_OBJECT
  public:
    static constexpr qreal kBlurSigma = 40;

    explicit DeskGlass(qreal radius = 16, QWidget* parent = nullptr);

    // The two colours of the panel's top-to-bottom gradient.
    static std::pair<QColor, QColor> tint(bool dark);

    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    qreal radius() const { return m_radius; }

    // The widget whose pixels show through, blurred. It must not contain this panel.
    void setBackdropSource(QWidget* source);
    // Takes a new snapshot of the source (after it changed under the panel).
    void refreshBackdrop();
    bool hasBlurredBackdrop() const { return !m_backdrop.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateShadow();
    qreal m_radius;
    QWidget* m_child = nullptr;
    QPointer<QWidget> m_source;
    QImage m_backdrop;
};
