// The page kit's pages drawn from state: which view a list page shows for
// each state, that a re-render replaces the body (the old content leaves the
// tree at once but is deleted only on a later turn of the event loop, so that
// a click that asked for the render can finish in its own handler), and how a
// detail page places its two columns.
#include "core/localization/localization_notifier.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_detail_page.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_list_page.h"
#include "ui/kit/desk_page.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <utility>

namespace {
// The platform double is installed by the member initializer, so it is in place before the
// constructor body creates the container. The destructor clears the current container first, and
// only then is the platform member released. Tests declare this before their page, so the page is
// destroyed while the container is still current.
struct Fresh {
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    Fresh() { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    ~Fresh() { ProviderContainer::setCurrent(nullptr); }
};

// The widget comes back without a parent; the caller has to place it in a layout or hand it to the
// page. Text and object name are the same, so a test can find it by name.
QWidget* named(const QString& name)
{
    auto* widget = new QLabel(name);
    widget->setObjectName(name);
    return widget;
}

// A list whose state the test sets; each view is a label named after it.
class SampleList : public DeskListPage {
  public:
    // The constructor renders itself because virtual calls made in the base constructor would not
    // reach these overrides. By now the member initializers have run, so the first render already
    // reads the loading state from `now`.
    SampleList() : DeskListPage({.name = QStringLiteral("sample")}, 40) { render(); }
    // Counts calls and leaves the state alone, so a click on the retry button shows up as exactly
    // one more retry and no new view.
    void refresh() override { ++retries; }
    void set(Status status)
    {
        now = status;
        render();
    }
    // Lists direct children only, in child order. A widget nested deeper, such as the shapes
    // inside the loading view, is left out, so the list shows exactly what the last render put in
    // the body.
    QStringList bodyNames() const
    {
        QStringList names;
        for (QWidget* child : body()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            names.append(child->objectName());
        return names;
    }
    Status now = {.loading = true};
    int retries = 0;
    int renders = 0;
    QString language;
    bool hidden = false;

  protected:
    Status status() const override { return now; }
    void renderHead() override
    {
        // One count per render. Language and hidden flag are copied here, so a test sees the
        // values this render read and not the ones current when it checks.
        ++renders;
        language = languageCode();
        hidden = amountsHidden();
    }
    QWidget* loadingShapes() override { return named(QStringLiteral("shapes")); }
    QString errorMessage() const override { return QStringLiteral("Impossible de charger."); }
    QWidget* emptyView() override { return named(QStringLiteral("empty")); }
    void renderContent() override
    {
        bodyLayout()->addWidget(named(QStringLiteral("first")));
        bodyLayout()->addWidget(named(QStringLiteral("second")));
    }
};

class SampleDetail : public DeskDetailPage {
  public:
    SampleDetail() : DeskDetailPage(QStringLiteral("sample")) { render(); }
    QWidget* first = nullptr;
    QWidget* second = nullptr;

  protected:
    void render() override
    {
        // The named local lives until render returns, past setColumns; an unnamed result would be
        // destroyed at the end of this statement.
        const auto shown = rebuild();
        actionsLayout()->addWidget(named(QStringLiteral("action")));
        // Both pointers are overwritten on every render, so they refer to the columns of the
        // latest one.
        first = named(QStringLiteral("first"));
        second = named(QStringLiteral("second"));
        setColumns(
            {.first = first, .second = second, .firstStretch = 3, .secondStretch = 2, .stackedGap = 12});
    }
};
} // namespace

TEST(DeskListPage, ShowsOneViewPerStateAndAFailureOnlyWhenNothingIsShown)
{
    using Shown = DeskListPage::Shown;
    // The rows go in order of precedence: loading wins over the other two flags, then a failure
    // counts only together with empty. A failed reload that still has rows, {.failed = true}
    // alone, keeps showing the content.
    const struct {
        DeskListPage::Status status;
        Shown shown;
    } cases[] = {
        {{.loading = true, .empty = true, .failed = true}, Shown::loading},
        {{.empty = true, .failed = true}, Shown::failed},
        {{.empty = true}, Shown::empty},
        {{.failed = true}, Shown::content},
        {{}, Shown::content},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeskListPage::shownFor(c.status), c.shown);
}

TEST(DeskListPage, EachRenderReplacesTheBodyWithTheStatesView)
{
    Fresh fresh;
    SampleList page;
    page.resize(900, 600);
    page.show();
    EXPECT_EQ(page.objectName(), QStringLiteral("sampleScreen"));
    EXPECT_EQ(page.shown(), DeskListPage::Shown::loading);
    EXPECT_EQ(page.bodyNames(), QStringList{QStringLiteral("sampleLoading")});
    // The shapes sit inside the sampleLoading wrapper, which is why bodyNames does not list them.
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("sampleLoading"))
                  ->findChild<QWidget*>(QStringLiteral("shapes")),
              nullptr);

    page.set({.empty = true, .failed = true});
    EXPECT_EQ(page.bodyNames(), QStringList{QStringLiteral("sampleError")});
    EXPECT_EQ(page.findChild<DeskLabel*>(QStringLiteral("sampleErrorText"))->text(),
              QStringLiteral("Impossible de charger."));
    auto* retry = page.findChild<DeskButton*>(QStringLiteral("sampleRetry"));
    EXPECT_EQ(retry->label(), QStringLiteral("Réessayer"));
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(page.retries, 1);

    // No flag set means there is content, so renderContent fills the body with its two labels.
    page.set({});
    EXPECT_EQ(page.bodyNames(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // Shown at once, not on the next turn of the event loop.
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("second"))->isVisible());
    // QPointer turns null when its object is deleted, which lets the test tell "out of the tree"
    // from "deleted".
    const QPointer<QWidget> first = page.findChild<QWidget*>(QStringLiteral("first"));
    page.set({.empty = true});
    EXPECT_EQ(page.bodyNames(), QStringList{QStringLiteral("empty")});
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("first")), nullptr);
    ASSERT_TRUE(first); // still there for the handler that asked for the render
    // Deferred deletes are flushed by name here, since a plain processEvents does not handle them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

TEST(DeskListPage, ALanguageOrHideAmountsChangeRendersOnceInTheNextTurn)
{
    Fresh fresh;
    SampleList page;
    // The constructor has already rendered, so the test compares with this count and not with
    // zero.
    const int before = page.renders;
    ProviderContainer& container = ProviderContainer::current();
    // Both settings change before the event loop turns. The single extra render afterwards must
    // carry both new values, which shows that the two changes are merged.
    runTask(container.notifier(localizationProvider)->setLanguage(AppLanguage::english));
    runTask(container.notifier(hideAmountsProvider)->set(true));
    EXPECT_EQ(page.renders, before);
    QApplication::processEvents();
    EXPECT_EQ(page.renders, before + 1);
    EXPECT_EQ(page.language, QStringLiteral("en"));
    EXPECT_TRUE(page.hidden);
}

TEST(DeskDetailPage, ColumnsSideBySideFromTheirWidthAndStackedBelow)
{
    Fresh fresh;
    SampleDetail page;
    EXPECT_NE(page.page()->findChild<QWidget*>(QStringLiteral("action")), nullptr);
    // The page's column keeps 28 px on each side: 1044 and 644 px of body.
    for (const auto& [width, wide] : {std::pair{1100, true}, std::pair{700, false}}) {
        page.resize(width, 600);
        page.show();
        // The new size has to be laid out before any geometry is read. The same page goes from
        // 1100 to 700 px, so the second pass also checks the switch from columns to a stack.
        QApplication::processEvents();
        EXPECT_EQ(page.columnsSideBySide(), wide) << width;
        if (wide) {
            // x plus width is the first pixel after the left column, so the difference is the gap
            // itself, without the one-pixel correction QRect::right() would need.
            EXPECT_EQ(page.second->x() - (page.first->x() + page.first->width()), 16);
            EXPECT_EQ(page.first->y(), page.second->y());
        } else {
            // The 12 px come from the stackedGap that SampleDetail passes to setColumns.
            EXPECT_EQ(page.second->y() - (page.first->y() + page.first->height()), 12);
            EXPECT_EQ(page.first->x(), page.second->x());
        }
    }
}
