#pragma once
// The frame of a strip on the home dashboard: its content is built anew on
// each render (the requests of one turn of the event loop fold into one), and
// it asks for its data once, in the loop turn after it is first shown. Without
// content it stays shown at no size: hidden, it would never be shown with its
// page, and so never load. The usual content is a heading with a blue "See
// all" link over a row of cards of one height that scrolls sideways.
#include "ui/widgets/deferred_render.h"

#include <QList>
#include <QWidget>
#include <functional>

class QVBoxLayout;

class HomeStrip : public QWidget {
    Q_OBJECT
  public:
    // True while the strip shows nothing at all.
    bool showsNothing() const { return m_content == nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    struct Row {
        QString title;
        QString seeAll; // the link's text
        QString seeAllName;
        std::function<void()> onSeeAll;
        QString rowName;
        QList<QWidget*> cards; // of one height, 10 px apart
        int cardHeight = 0;
    };

    explicit HomeStrip(QWidget* parent = nullptr);

    // Asks for the strip's data; run once, after the strip is first shown.
    virtual void load() = 0;
    // What the strip shows now; null for nothing.
    virtual QWidget* content() = 0;
    // A heading with its "See all" link over the row of cards.
    static QWidget* cardRow(Row row);

    // Builds the content again, at once or on the next turn of the event loop.
    void rebuild();
    void scheduleRebuild() { m_render.schedule(); }

    void showEvent(QShowEvent* event) override;

  private:
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    bool m_started = false;
    DeferredRender m_render{this, [this] { rebuild(); }};
};
