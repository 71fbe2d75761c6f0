#pragma once
// The message host of a screen: messages float over the screen's window,
// and the host counts as shown while the screen exists and is visible.
#include "core/services/message_host.h"

#include <QPointer>
#include <QWidget>

class WidgetMessageHost : public MessageHost {
  public:
    explicit WidgetMessageHost(QWidget* screen) : m_screen(screen) {}
    bool isShown() const override { return m_screen && m_screen->isVisible(); }
    void hideCurrent() override;
    void show(const FloatingMessage& message) override;

  private:
    QPointer<QWidget> m_screen;
};
