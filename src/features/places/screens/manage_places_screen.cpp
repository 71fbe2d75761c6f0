/*
 * Shows the saved places as a table, with a details panel and map beside it when the column is
 * wide enough. The first show starts load(), which fills m_places; rename() and deletePlace()
 * change the server first and the local list afterwards, without reloading. Changes of data,
 * selection, language or layout all end in render(), which rebuilds the body from m_places,
 * m_selectedId and the width. The coroutines hold a QPointer to the screen because it may be
 * destroyed while they wait, and m_busy lets one change run at a time.
 */
#include "features/places/screens/manage_places_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/utils/app_error_mapper.h"
#include "features/places/services/place_service.h"
#include "features/places/widgets/place_mini_map.h"
#include "features/places/widgets/place_rename_dialog.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}

// Every language other than French is reported as English.
QString languageCode()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

constexpr int kTrailingWidth = 40;

// The 28 px rounded badge with a blue pin before each place, stronger when selected.
class PinBadge : public QWidget {
  public:
    explicit PinBadge(bool selected) : m_selected(selected) { setFixedSize(28, 28); }
    bool isSelected() const { return m_selected; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = DeskPalette::accent();
        fill.setAlphaF(m_selected ? 0.25 : 0.12);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, fill);
        MaterialIcons::paint(painter, QRectF(rect()), QStringLiteral("place"), DeskPalette::accent(), 16);
    }

  private:
    bool m_selected;
};

// Uses the same 5:3 flexes and trailing width as the place rows. The empty trailing widget takes
// the room of a row's menu, which keeps the titles above their columns.
DeskRow* headerRow()
{
    QList<QWidget*> cells;
    for (const char* key : {"place", "usage"})
        cells.append(new DeskLabel(text(key), DeskTextStyle(12, 500, DeskTextTone::muted)));
    auto* row = new DeskRow(
        {.cells = cells, .flexes = {5, 3}, .trailing = new QWidget, .trailingWidth = kTrailingWidth});
    row->setMinimumHeight(36);
    return row;
}
} // namespace

// A count of 0 or less reads as never used and 1 has its own text; from 2 on, the number replaces
// the {count} mark in the translated text.
QString ManagePlacesScreen::usageText(const Place& place)
{
    if (place.useCount < 1)
        return text("place_never_used");
    if (place.useCount == 1)
        return text("place_used_once");
    return text("place_used_times").replace(QStringLiteral("{count}"), QString::number(place.useCount));
}

QString ManagePlacesScreen::countText(int count)
{
    // French marks the plural on two words ("lieux enregistrés"), English on one ("places"), hence
    // the different number of arguments.
    const bool plural = UiLanguage::takesPlural(count);
    if (UiLanguage::isFrench())
        return QStringLiteral("%1 lieu%2 enregistré%3 avec vos dépenses")
            .arg(count)
            .arg(plural ? QStringLiteral("x") : QString())
            .arg(plural ? QStringLiteral("s") : QString());
    return QStringLiteral("%1 place%2 saved with your expenses")
        .arg(count)
        .arg(plural ? QStringLiteral("s") : QString());
}

ManagePlacesScreen::ManagePlacesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("managePlacesScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new DeskPage({.title = text("place_manage_title")});
    layout->addWidget(m_page);
    // m_places is still unset here, so this first pass shows the skeleton rows until load()
    // answers.
    render();
}

void ManagePlacesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the load starts, so hiding and showing the screen again does not request the
    // places a second time.
    m_started = true;
    startDetached(load());
}

void ManagePlacesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses the limit between the two layouts; other resizes keep
    // the widgets, and so the map, as they are. The skeleton and the empty state look the same at
    // both widths and are left alone.
    if (isWide() != m_renderedWide && m_places && !m_places->isEmpty())
        render();
}

void ManagePlacesScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Texts are looked up when widgets are built, so a new language needs a rebuild. The title
        // belongs to the page, which render() keeps, and is set separately.
        m_page->setTitle(text("place_manage_title"));
        render();
    }
}

bool ManagePlacesScreen::isWide() const
{
    // The page's column: at most its maximum width, inside 28 px margins.
    const qreal column = std::min<qreal>(width() - 56, m_page->maxWidth());
    return column >= kWideFrom;
}

// Falls back to the first place when nothing was clicked yet or when the chosen id is no longer
// listed, as after a deletion. Only a list that is empty or not loaded gives nothing.
std::optional<Place> ManagePlacesScreen::selectedPlace() const
{
    if (!m_places || m_places->isEmpty())
        return std::nullopt;
    if (m_selectedId)
        for (const Place& place : *m_places)
            if (place.id == *m_selectedId)
                return place;
    return m_places->first();
}

QCoro::Task<void> ManagePlacesScreen::load()
{
    QPointer<ManagePlacesScreen> self = this;
    const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
    std::optional<QList<Place>> answer;
    try {
        // Any exception leaves the answer unset; the failure is then shown as a state of the page,
        // not as a message.
        answer = co_await service->mine();
    } catch (...) {
    }
    // Must come before any member is touched: the screen may have been destroyed during the wait.
    if (!self)
        co_return;
    if (answer) {
        m_places = *answer;
        m_loadFailed = false;
    } else {
        // A failure keeps a list that was already there. Without one, an empty list is set,
        // because render() would otherwise go on showing the skeleton.
        if (!m_places)
            m_places = QList<Place>();
        m_loadFailed = true;
    }
    render();
}

// Takes the place by value: the coroutine outlasts the menu callback that started it, and the rows
// may be rebuilt meanwhile.
QCoro::Task<void> ManagePlacesScreen::rename(Place place)
{
    if (m_busy)
        co_return;
    QPointer<ManagePlacesScreen> self = this;
    const std::optional<QString> result = co_await showPlaceRenameDialog(this, place.name);
    const QString name = result.value_or(QString()).trimmed();
    // No result, a blank name and an unchanged name all end here without a request. m_busy is
    // tested again because it is not set while the dialog is open, so another change may have
    // started; self comes first, since m_busy is a member.
    if (!self || name.isEmpty() || name == place.name || m_busy)
        co_return;
    m_busy = true;
    const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
    std::optional<Place> renamed;
    std::exception_ptr failure;
    try {
        renamed = co_await service->rename(place.id, name);
    } catch (...) {
        // Kept for later so that success and failure share the same check of self and the same
        // release of m_busy.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Released before the outcome is reported; if it stayed set after a failure, no further rename
    // or deletion could start.
    m_busy = false;
    if (failure) {
        showError(failure);
        co_return;
    }
    // Takes the name the server answered with, which may differ from the typed one, and leaves the
    // other fields of the listed place as they are.
    if (m_places)
        for (Place& listed : *m_places)
            if (listed.id == place.id)
                listed.name = renamed->name;
    render();
    showMessage(text("place_renamed"));
}

// Follows the same steps as rename(), with a confirmation in place of the name dialog. The row
// stays until the server call has finished without an exception.
QCoro::Task<void> ManagePlacesScreen::deletePlace(Place place)
{
    if (m_busy)
        co_return;
    QPointer<ManagePlacesScreen> self = this;
    const ConfirmDialog::Spec spec{.title = text("place_delete_title"),
                                   .message = text("place_delete_body"),
                                   .cancel = text("cancel"),
                                   .confirm = text("delete")};
    const bool confirmed = co_await showConfirmDialog(this, spec);
    if (!confirmed || !self || m_busy)
        co_return;
    m_busy = true;
    const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
    std::exception_ptr failure;
    try {
        co_await service->deletePlace(place.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (failure) {
        showError(failure);
        co_return;
    }
    // m_selectedId may still name the removed place; selectedPlace() copes with that in the render
    // below.
    if (m_places)
        m_places->removeIf([&](const Place& listed) { return listed.id == place.id; });
    render();
    showMessage(text("place_deleted"));
}

void ManagePlacesScreen::showMessage(const QString& message)
{
    ZelkSnackBar::show(this, message);
}

void ManagePlacesScreen::showError(const std::exception_ptr& error)
{
    showMessage(AppErrorMapper::toUserMessage(error, languageCode()));
}

// Replaces the whole body with one of four: skeleton, empty or failed state, table alone, or table
// with details. Only the page itself and its title survive.
void ManagePlacesScreen::render()
{
    if (m_body) {
        // deleteLater() removes the old body only once control is back in the event loop; hiding
        // it keeps it from showing beside the new one until then.
        m_body->hide();
        m_body->deleteLater();
    }
    // These point into the old body. They are cleared before the early returns below, so none is
    // left pointing at a widget about to be deleted.
    m_body = nullptr;
    m_details = nullptr;
    m_empty = nullptr;
    m_rows.clear();
    // Remembers which layout is being built, for resizeEvent() to compare with.
    m_renderedWide = isWide();

    if (!m_places) {
        m_page->setSubtitle({});
        m_body = new DeskSkeletonRows(5, true, true);
        m_page->addChild(m_body);
        return;
    }
    m_page->setSubtitle(countText(int(m_places->size())));
    if (m_places->isEmpty()) {
        // A failed load without an earlier list also arrives here, and m_loadFailed alone decides
        // which title is shown.
        m_empty =
            new DeskEmpty({.icon = QStringLiteral("place"),
                           .title = m_loadFailed ? text("place_load_error") : text("place_manage_empty")});
        m_body = m_empty;
        m_page->addChild(m_body);
        return;
    }
    const std::optional<Place> selected = selectedPlace();
    QWidget* list = table(*m_places, selected);
    // In the narrow layout the selection still shows in the table, by its stronger badge and name.
    if (!m_renderedWide || !selected) {
        m_body = list;
        m_page->addChild(m_body);
        return;
    }
    m_body = new QWidget;
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The table and the details share the width 3 to 2, both aligned to the top so the shorter one
    // is not stretched.
    row->addWidget(list, 3, Qt::AlignTop);
    m_details = details(*selected);
    row->addWidget(m_details, 2, Qt::AlignTop);
    m_page->addChild(m_body);
}

QWidget* ManagePlacesScreen::table(const QList<Place>& places, const std::optional<Place>& selected)
{
    auto* panel = new GlassPanel(16);
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 4);
    rows->setSpacing(0);
    rows->addWidget(headerRow());
    rows->addWidget(new Hairline(Qt::Horizontal));
    for (int i = 0; i < places.size(); ++i) {
        // A copy, captured by the menu callbacks below, so they stay valid when m_places changes.
        // It holds the name as of this render; the render after a rename gives the new rows fresh
        // copies.
        const Place place = places[i];
        const bool isSelected = selected && selected->id == place.id;
        auto* first = new QWidget;
        auto* firstLayout = new QHBoxLayout(first);
        firstLayout->setContentsMargins(0, 0, 0, 0);
        firstLayout->setSpacing(12);
        firstLayout->addWidget(new PinBadge(isSelected));
        firstLayout->addWidget(
            new DeskCellText(
                {.text = place.name, .secondary = place.address.value_or(QString()), .strong = isSelected}),
            1);
        auto* menu = new DeskMenu(
            {{.label = text("place_rename"), .onTap = [this, place] { startDetached(rename(place)); }},
             {.label = text("delete"),
              .onTap = [this, place] { startDetached(deletePlace(place)); },
              .danger = true}});
        const qint64 id = place.id;
        auto* row =
            new DeskRow({.cells = {first, new DeskCellText({.text = usageText(place), .muted = true})},
                         .flexes = {5, 3},
                         .onTap =
                             [this, id] {
                                 // An id rather than a row index, so the selection stays with its
                                 // place when other rows are removed.
                                 m_selectedId = id;
                                 // Later: the row that was clicked is replaced.
                                 QMetaObject::invokeMethod(
                                     this, [this] { render(); }, Qt::QueuedConnection);
                             },
                         .trailing = menu,
                         .trailingWidth = kTrailingWidth});
        row->setObjectName(QStringLiteral("placeRow"));
        row->setProperty("placeId", id);
        // The first row needs no line of its own, as the one under the header already separates
        // it.
        if (i > 0)
            rows->addWidget(new Hairline(Qt::Horizontal, 16));
        rows->addWidget(row);
        m_rows.append(row);
    }
    panel->setChild(inner);
    return panel;
}

QWidget* ManagePlacesScreen::details(const Place& place)
{
    auto* panel = new GlassPanel(16, QMargins(20, 18, 20, 18));
    panel->setObjectName(QStringLiteral("placeDetails"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* name = new DeskLabel(place.name, DeskTextStyle(16, 700));
    name->setObjectName(QStringLiteral("placeDetailsName"));
    name->setWrap(true);
    column->addWidget(name);
    // Without an address the label is left out, so no empty line or extra spacing remains.
    if (place.address) {
        auto* address = new DeskLabel(*place.address, DeskTextStyle(13, 400, DeskTextTone::muted));
        address->setWrap(true);
        column->addWidget(address);
    }
    // A new map for each place shown: it centres on its place once.
    auto* map = new PlaceMiniMap(place, 280);
    // The id is part of the name, so place 42 gives "placeMiniMap_42" and the maps of two places
    // can be told apart.
    map->setObjectName(QStringLiteral("placeMiniMap_%1").arg(place.id));
    column->addSpacing(4);
    column->addWidget(map);
    column->addSpacing(4);
    column->addWidget(new DeskLabel(usageText(place), DeskTextStyle(13, 400, DeskTextTone::muted)));
    panel->setChild(inner);
    return panel;
}
