#pragma once
// Shows the router's page stack: every page of the stack is built once and
// kept (with its state) while it stays on the stack; the top one is visible.
// It is the navigator that the pages' back buttons find (PageNavigator::of).
#include "app/router/router.h"
#include "core/widgets/page_navigator.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QStackedLayout;

class RouterView : public QWidget, public PageNavigator {
    Q_OBJECT
  public:
    explicit RouterView(std::shared_ptr<Router> router, QWidget* parent = nullptr);
    QWidget* currentPage() const;

    bool canPop() const override { return m_router->canPop(); }
    bool maybePop(const QVariant& result = {}) override { return m_router->maybePop(result); }
    void pop(const QVariant& result = {}) override { m_router->pop(result); }

  private:
    void sync();
    void syncOnce();
    QWidget* build(const Router::Page& page);

    std::shared_ptr<Router> m_router;
    QStackedLayout* m_layout;
    QHash<quint64, QPointer<QWidget>> m_pages;
    bool m_syncing = false;
    bool m_resync = false;
};
