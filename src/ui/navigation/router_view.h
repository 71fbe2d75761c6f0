#pragma once
// Shows the router's page stack: every page of the stack is built once and
// kept (with its state) while it stays on the stack; the top one is visible.
// It is the navigator that the pages' back buttons find (PageNavigator::of).
#include "ui/navigation/router.h"
#include "ui/widgets/page_navigator.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QStackedLayout;

class RouterView : public QWidget, public PageNavigator {
    Q_OBJECT
  public:
    explicit RouterView(std::shared_ptr<Router> router, QWidget* parent = nullptr);
    QWidget* currentPage() const;
    // What the view shows for the top page: the page, or its presentation around it.
    QWidget* currentPresentation() const;

    // Places each newly built page in a presentation (the desktop frame's side
    // panels and full pages); returns the widget to show, which owns the page.
    using PagePresenter = std::function<QWidget*(QWidget* page, const Router::Page& route)>;
    void setPagePresenter(PagePresenter presenter) { m_presenter = std::move(presenter); }
    // Told when the top page leaves for the one under it, with what showed it
    // (hidden already, deleted on the next turn of the event loop).
    using PageLeaving = std::function<void(QWidget* shown)>;
    void setPageLeaving(PageLeaving leaving) { m_leaving = std::move(leaving); }

    bool canPop() const override { return m_router->canPop(); }
    bool maybePop(const QVariant& result = {}) override { return m_router->maybePop(result); }
    void pop(const QVariant& result = {}) override { m_router->pop(result); }

  protected:
    bool focusNextPrevChild(bool next) override;

  private:
    void sync();
    void syncOnce();
    QWidget* build(const Router::Page& page);

    std::shared_ptr<Router> m_router;
    QStackedLayout* m_layout;
    QHash<quint64, QPointer<QWidget>> m_pages;
    bool m_syncing = false;
    bool m_resync = false;
    PagePresenter m_presenter;
    PageLeaving m_leaving;
    QHash<QWidget*, QPointer<QWidget>> m_presented; // presentation -> its page
};
