#pragma once
// A full-window progress indicator that goes to another location once it has
// been shown (a route reached without the arguments it needs).
#include <QPointer>
#include <QWidget>

class Router;

class ProgressRedirectPage : public QWidget {
    Q_OBJECT
  public:
    ProgressRedirectPage(Router& router, QString target, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QPointer<Router> m_router;
    QString m_target;
    bool m_redirecting = false;
};
