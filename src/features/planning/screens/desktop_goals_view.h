#pragma once
// The goals segment of the planning tab on the desktop: key figures over the
// goals in progress and achieved, the goals as cards by status (archived ones
// on request), and the ways to create and open a goal.
#include "core/providers/subscription.h"
#include "features/goals/models/goal.h"
#include "ui/widgets/deferred_render.h"

#include <QWidget>
#include <vector>

class DeskBody;
class DeskPage;
class QVBoxLayout;

class DesktopGoalsView : public QWidget {
    Q_OBJECT
  public:
    explicit DesktopGoalsView(QWidget* parent = nullptr);
    ~DesktopGoalsView() override;

    bool showsArchived() const { return m_showArchived; }
    void setShowArchived(bool show);
    DeskPage* page() const { return m_page; }

  private:
    void scheduleRender() { m_render.schedule(); }
    void render();
    void fillBody(QVBoxLayout* layout);
    QWidget* goalCard(const Goal& goal, const QString& language);
    void openForm();
    void retry();

    DeskPage* m_page;
    DeskBody* m_body;
    bool m_showArchived = false;
    std::vector<Subscription> m_subscriptions;
    DeferredRender m_render{this, [this] { render(); }};
};
