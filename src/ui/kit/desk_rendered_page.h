#pragma once
// The base of a desk page drawn from providers: a DeskPage whose body, and its
// actions row when asked, each render rebuilds. The render requests of one
// turn of the event loop fold into one, and a change of language, of the
// theme, of the hide-amounts setting or of a provider the page follows asks for one.
// `started` runs once, on the loop's turn after the page was first shown, if
// the page is still there.
#include "core/providers/provider_container.h"
#include "core/providers/subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QScopeGuard>
#include <QWidget>
#include <vector>

class DeskPage;
class QHBoxLayout;
class QVBoxLayout;

class DeskRenderedPage : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QString name = {}; // the page is named <name>Screen, its body <name>Body
        int bodySpacing = 0;
        qreal maxWidth = 1100;
        bool rebuiltActions = false; // an actions row that each render empties
    };

    DeskPage* page() const { return m_page; }

  protected:
    explicit DeskRenderedPage(Spec spec, QWidget* parent = nullptr);

    virtual void render() = 0;
    virtual void started() {}
    void scheduleRender() { m_render.schedule(); }
    // Renders again, on the loop's next turn, whenever `provider` changes.
    template <typename Provider> void follow(const Provider& provider)
    {
        m_followed.push_back(ProviderContainer::current().listen(
            provider, [this](const auto&, const auto&) { scheduleRender(); }));
    }

    QString languageCode() const;
    bool french() const { return languageCode() == u"fr"; }
    bool amountsHidden() const;
    // The text of `key` in the page's language.
    QString text(const char* key) const;
    QWidget* body() const { return m_body; }
    QVBoxLayout* bodyLayout() const { return m_bodyLayout; }
    // Null unless the page asked for rebuilt actions (Spec::rebuiltActions).
    QHBoxLayout* actionsLayout() const { return m_actionsLayout; }

    // Empties the body and the rebuilt actions; what is added to them until
    // the returned guard ends shows at once.
    [[nodiscard]] auto rebuild()
    {
        clearBody();
        return qScopeGuard([this] { showRebuilt(); });
    }
    virtual void clearBody();

    void showEvent(QShowEvent* event) override;

  private:
    void showRebuilt();

    DeskPage* m_page;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_actions = nullptr;
    QHBoxLayout* m_actionsLayout = nullptr;
    bool m_shown = false;
    DeferredRender m_render{this, [this] { render(); }};
    std::vector<Subscription> m_followed;
};
