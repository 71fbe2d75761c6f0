#pragma once
// A desk page that lists an area's records: its loading shapes shimmering
// while the list loads (<name>Loading), an error with a retry when a load
// failed and there is nothing to show (<name>Error, <name>ErrorText,
// <name>Retry, `errorPadding` px above and below), the empty view when there
// is nothing, and the content otherwise. The title and the actions are drawn
// first, in every state; the retry runs `refresh`.
#include "ui/kit/desk_rendered_page.h"

class DeskListPage : public DeskRenderedPage {
    Q_OBJECT
  public:
    enum class Shown { loading, failed, empty, content };
    struct Status {
        bool loading = false;
        bool empty = false;
        bool failed = false; // the last load failed
    };
    static Shown shownFor(Status status);

    Shown shown() const { return m_shown; }
    virtual void refresh() = 0;

  protected:
    DeskListPage(Spec spec, int errorPadding, QWidget* parent = nullptr);

    virtual Status status() const = 0;
    virtual void renderHead() {}
    virtual QWidget* loadingShapes() = 0;
    virtual QString errorMessage() const = 0;
    virtual QWidget* emptyView() = 0;
    virtual void renderContent() = 0;
    void render() final;

  private:
    QWidget* loadingView();
    QWidget* errorView();

    QString m_name;
    int m_errorPadding;
    Shown m_shown = Shown::loading;
};
