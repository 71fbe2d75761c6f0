#pragma once
// The frame of the planning tab's desktop views: a desk page at most 1180 px
// wide whose body each render builds anew, rendered again (once per turn of the
// event loop) when the language, the hide-amounts setting or a provider the
// view follows changes.
#include "core/providers/provider_container.h"
#include "core/providers/subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QWidget>
#include <vector>

class DeskBody;
class DeskPage;
class QVBoxLayout;

class PlanningView : public QWidget {
    Q_OBJECT
  public:
    ~PlanningView() override;
    DeskPage* page() const { return m_page; }

  protected:
    explicit PlanningView(QWidget* parent = nullptr);

    // Lays the page over the view, its body named "planningBody".
    void setUpPage(const QString& title, QList<QWidget*> actions);
    // Renders again, on the next turn of the event loop, whenever `provider` changes.
    template <typename Provider> void follow(const Provider& provider)
    {
        hold(ProviderContainer::current().listen(provider,
                                                 [this](const auto&, const auto&) { scheduleRender(); }));
    }
    void hold(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
    void scheduleRender() { m_render.schedule(); }

    // The page's header and body for the state now.
    virtual void render() = 0;
    virtual void fillBody(QVBoxLayout* layout) = 0;
    void rebuildBody();

    static QString languageCode();
    static QString text(bool french, const char* key);

  private:
    DeskPage* m_page = nullptr;
    DeskBody* m_body = nullptr;
    std::vector<Subscription> m_subscriptions;
    DeferredRender m_render{this, [this] { render(); }};
};
