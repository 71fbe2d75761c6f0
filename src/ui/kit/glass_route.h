#pragma once
// The glass presentation of the guided setup: the page fades and grows from
// 97 % over a backdrop that blurs what lies behind it (sigma 24 × t) under
// the halos (when the route is the first of its navigator) or a black veil
// (35 % dark, 12 % light at the end of the opening).
#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class Router;

class GlassBackdrop : public QWidget {
    Q_OBJECT
  public:
    GlassBackdrop(bool isFirstRoute, QWidget* parent = nullptr);
    // What shows through, blurred; a snapshot is taken now.
    void setBackdropSource(QWidget* source);
    void setProgress(qreal t);
    qreal progress() const { return m_t; }
    bool isFirstRoute() const { return m_first; }
    // Opacity of the black veil at `t` (0 when the halos are shown instead).
    static qreal veilOpacity(bool dark, qreal t) { return (dark ? 0.35 : 0.12) * t; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_first;
    qreal m_t = 0;
    QImage m_snapshot;
    QImage m_blurred;
    qreal m_blurredSigma = -1;
};

// A page shown as a glass route: the backdrop under it, and the entrance and
// exit of the glass transition.
class GlassRoute : public QWidget {
    Q_OBJECT
  public:
    GlassRoute(QWidget* page, bool isFirstRoute, QWidget* backdropSource, QWidget* parent = nullptr);
    static constexpr int kOpenMs = 310;
    static constexpr int kCloseMs = 175;

    void open();
    // Plays the exit, then calls `done` (the caller removes the route).
    void close(std::function<void()> done);
    QWidget* page() const { return m_page; }
    GlassBackdrop* backdrop() const { return m_backdrop; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    QWidget* m_page;
    GlassBackdrop* m_backdrop;
    bool m_closing = false;
};

// The route name of the glass presentation.
inline const QString kGlassRouteName = QStringLiteral("setup");

// A routed page presented as glass: the router's "/setup" page, or a page
// pushed with desktopGlassRoute. `below` is what shows through, blurred (the
// page under it; none for the first route of the stack, which shows the halos).
// The route opens once it is shown.
GlassRoute* desktopGlassPage(QWidget* page, bool isFirstRoute, QWidget* below);

// Pushes the page that `builder` makes as a glass route over the current page;
// completes with the value it is popped with.
QCoro::Task<QVariant> desktopGlassRoute(Router& router, std::function<QWidget*()> builder);
