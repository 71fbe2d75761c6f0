#pragma once
// The goals segment of the planning tab on the desktop: key figures over the
// goals in progress and achieved, the goals as cards by status (archived ones
// on request), and the ways to create and open a goal.
#include "features/goals/models/goal.h"
#include "ui/kit/desk_rendered_page.h"

class DesktopGoalsView : public DeskRenderedPage {
    Q_OBJECT
  public:
    explicit DesktopGoalsView(QWidget* parent = nullptr);
    ~DesktopGoalsView() override;

    bool showsArchived() const { return m_showArchived; }
    void setShowArchived(bool show);

  private:
    void render() override;
    void fillBody(QVBoxLayout* layout);
    QWidget* goalCard(const Goal& goal, const QString& language);
    void openForm();
    void retry();

    bool m_showArchived = false;
};
