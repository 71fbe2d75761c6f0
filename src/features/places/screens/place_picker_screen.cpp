/*
 * Lets the user choose a place from nearby ones, recent ones or a search, drop the current one, or
 * set one on a map. The first show starts the recent list and the position lookup side by side;
 * typing goes through a debounce timer into runSearch(). The coroutines store their answers in
 * members and call render(), which builds the whole list anew from them. Row picks, the map's
 * result and the removal all end in finish(), which reports one selection and pops the page. After
 * each wait the coroutines check a QPointer before touching members, as the screen may be gone.
 */
#include "features/places/screens/place_picker_screen.h"

#include "core/localization/app_localizations.h"
#include "core/providers/provider_container.h"
#include "features/places/services/place_location.h"
#include "features/places/services/place_service.h"
#include "features/places/utils/place_format.h"
#include "features/places/widgets/place_picker_row.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_search_results.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// One picker for the whole process, created empty on first use. While it is empty, render() leaves
// out the map row and openMap() returns at once.
PlacePickerScreen::MapPicker& mapPickerSlot()
{
    static PlacePickerScreen::MapPicker picker;
    return picker;
}

QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}

// Each side of a search turns its own failure into no hits.
QCoro::Task<QList<Place>> savedHitsOrNone(std::shared_ptr<PlaceService> service, QString query,
                                          std::optional<double> latitude, std::optional<double> longitude)
{
    try {
        QList<Place> hits = co_await service->mine(query, latitude, longitude);
        co_return hits;
    } catch (...) {
        co_return QList<Place>();
    }
}

// The parameters are taken by value because the coroutine goes on after the calling expression has
// ended; references to temporaries would dangle once it suspends.
QCoro::Task<QList<OsmPlace>> osmHitsOrNone(std::shared_ptr<PlaceService> service, QString query,
                                           std::optional<double> latitude, std::optional<double> longitude)
{
    try {
        QList<OsmPlace> hits = co_await service->search(query, latitude, longitude);
        co_return hits;
    } catch (...) {
        co_return QList<OsmPlace>();
    }
}

const char* kTextRole = "placePickerText";

// A label inside margins, carrying its text for the text list.
QWidget* padded(QWidget* label, QMargins margins, const QString& value)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(label);
    box->setProperty(kTextRole, value);
    return box;
}
} // namespace

// render() asks for the picker each time, so a screen already open gains or loses its map row at
// its next render.
void PlacePickerScreen::setMapPicker(MapPicker picker)
{
    mapPickerSlot() = std::move(picker);
}

PlacePickerScreen::MapPicker PlacePickerScreen::mapPicker()
{
    return mapPickerSlot();
}

PlacePickerScreen::PlacePickerScreen(std::optional<Place> current, std::function<void(PlaceSelection)> choose,
                                     QWidget* parent)
    : QWidget(parent), m_current(std::move(current)), m_choose(std::move(choose))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(deskWindowHeader(text("place_picker_title")));

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("placeSearchField"));
    m_search->setPlaceholderText(text("place_search_hint"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(MaterialIcons::icon(QStringLiteral("search"), &DeskPalette::muted, 18),
                        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 4, 16, 8);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);
    // The clear button empties the field through textChanged, like typing.
    connect(m_search, &QLineEdit::textChanged, this, &PlacePickerScreen::onQueryChanged);

    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, [this] { startDetachedSearch(); });

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBody = new QWidget;
    m_scrollBody->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    m_scrollLayout = new QVBoxLayout(m_scrollBody);
    m_scrollLayout->setContentsMargins(0, 0, 0, 24);
    // The stretch stays last and pushes the list to the top; render() inserts each new list at
    // index 0, ahead of it.
    m_scrollLayout->addStretch(1);
    scroll->setWidget(m_scrollBody);
    layout->addWidget(scroll, 1);
    DeskSearchResults::attach(m_search, m_scrollBody, [this] { return pickFirstHit(); });
    // Comes last because render() inserts into m_scrollLayout.
    render();
}

PlacePickerScreen::~PlacePickerScreen()
{
    m_debounce->stop();
}

void PlacePickerScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once, for instance after being hidden; the flag keeps the
    // loads to the first time.
    if (m_started)
        return;
    m_started = true;
    m_search->setFocus();
    // Each call runs until its first wait and then returns, so the position lookup does not wait
    // for the recent places.
    loadRecent();
    locate();
}

void PlacePickerScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The list's texts are translated as it is built, so a new language needs a new list.
    if (event->type() == QEvent::LanguageChange && m_list)
        render();
}

QString PlacePickerScreen::languageCode() const
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

QCoro::Task<void> PlacePickerScreen::loadRecent()
{
    QPointer<PlacePickerScreen> self = this;
    const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
    std::optional<QList<Place>> answer;
    try {
        answer = co_await service->mine();
    } catch (...) {
    }
    if (!self)
        co_return;
    // An empty m_recent means "still loading" and shows the skeleton. A failure therefore stores
    // an empty list, which ends the skeleton, and sets m_recentFailed, which selects the error
    // text.
    if (answer) {
        m_recent = answer->mid(0, kRecentLimit);
    } else {
        m_recent = QList<Place>();
        m_recentFailed = true;
    }
    render();
}

// Works in up to three steps: get the position, load the places around it, then repeat a search
// the user has already typed. Each step renders what is known so far.
QCoro::Task<void> PlacePickerScreen::locate()
{
    QPointer<PlacePickerScreen> self = this;
    const LocationResult result = co_await PlaceLocation::current();
    if (!self)
        co_return;
    m_location = result;
    m_locating = false;
    const std::optional<GeoPosition> position = result.position();
    // Without a position the nearby section disappears, and render() shows a notice if the result
    // names an issue.
    if (!position) {
        render();
        co_return;
    }
    // Set before the render so that the nearby section goes from locating to loading without its
    // skeleton vanishing in between.
    m_loadingNearby = true;
    render();
    const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
    NearbyPlaces nearby;
    try {
        nearby = co_await service->nearby(position->latitude, position->longitude);
    } catch (...) {
        // A failed request looks the same as an empty answer: nothing nearby.
        nearby = NearbyPlaces();
    }
    if (!self)
        co_return;
    m_nearby = nearby;
    m_loadingNearby = false;
    render();
    // The hits shown so far carry no distance, or one from no position.
    if (m_query.size() >= 2) {
        // The new run raises the generation, so a search sent earlier without the position cannot
        // overwrite these hits when it answers late.
        const QString query = m_query;
        co_await runSearch(query);
    }
}

void PlacePickerScreen::onQueryChanged(const QString& value)
{
    m_debounce->stop();
    // The length is counted after trimming: " a " has one character and keeps the browse sections,
    // while "ab" starts a search.
    m_query = value.trimmed();
    if (m_query.size() < 2) {
        // Orphans a search still running; otherwise its answer would fill in hits after the field
        // was emptied.
        ++m_searchGeneration;
        m_searching = false;
        m_savedHits.clear();
        m_osmHits.clear();
    } else {
        m_debounce->start();
    }
    // Must follow the timer's start: searchResults() reads isActive() to choose between the
    // skeleton and "no result".
    render();
}

void PlacePickerScreen::startDetachedSearch()
{
    const QString query = m_query;
    // A QCoro task starts at once and carries on when its Task object is dropped, so nothing has
    // to hold or await it.
    runSearch(query);
}

QCoro::Task<void> PlacePickerScreen::runSearch(QString query)
{
    QPointer<PlacePickerScreen> self = this;
    // Only the latest run may write its hits: if run 5 starts while run 4 waits, run 4 finds 5 in
    // m_searchGeneration and stops.
    const int generation = ++m_searchGeneration;
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Until a position is known both coordinates stay empty and the search goes out without them;
    // locate() repeats it later.
    if (m_location && m_location->position()) {
        latitude = m_location->position()->latitude;
        longitude = m_location->position()->longitude;
    }
    m_searching = true;
    render();
    const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
    // Both requests are under way before either is waited for.
    QCoro::Task<QList<Place>> saved = savedHitsOrNone(service, query, latitude, longitude);
    QCoro::Task<QList<OsmPlace>> osm = osmHitsOrNone(service, query, latitude, longitude);
    // The order of the two waits does not matter for the total time: a task that finishes first
    // keeps its result until it is awaited.
    const QList<Place> savedHits = co_await std::move(saved);
    const QList<OsmPlace> osmHits = co_await std::move(osm);
    if (!self || generation != m_searchGeneration)
        co_return;
    // A place the user saved from OSM can come back from both requests. The saved entry wins: with
    // "n1" among the saved hits, OSM hits "n1" and "n2" leave only "n2".
    QSet<QString> savedOsmIds;
    for (const Place& place : savedHits)
        if (place.osmId)
            savedOsmIds.insert(*place.osmId);
    m_searching = false;
    m_savedHits = savedHits;
    m_osmHits.clear();
    for (const OsmPlace& hit : osmHits)
        if (!savedOsmIds.contains(hit.osmId))
            m_osmHits.append(hit);
    render();
}

void PlacePickerScreen::finish(PlaceSelection result)
{
    // A second click, or a save that ends after another row was picked, must not report a second
    // selection.
    if (m_closed)
        return;
    m_closed = true;
    m_debounce->stop();
    // The callback comes before the pop, since showPlacePicker() reads the stored selection once
    // the sheet has closed.
    if (m_choose)
        m_choose(std::move(result));
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop();
}

// Returns false only when the query is too short to search. True does not mean that a place was
// picked: a search may have just been started, still be running, or have found nothing.
bool PlacePickerScreen::pickFirstHit()
{
    if (m_query.size() < 2)
        return false;
    // Typed faster than the pause before a search: it runs now, and the hits show before any is picked.
    if (m_debounce->isActive()) {
        m_debounce->stop();
        startDetachedSearch();
        return true;
    }
    // The hits on screen may belong to the previous query, so none is picked until the running
    // search has answered.
    if (m_searching)
        return true;
    // Saved hits are listed above the OSM ones, so this order picks the top row.
    if (!m_savedHits.isEmpty())
        pick(m_savedHits.first());
    else if (!m_osmHits.isEmpty())
        pickOsm(m_osmHits.first());
    return true;
}

void PlacePickerScreen::pick(const Place& place)
{
    finish(PlaceSelection{place});
}

// The hit is taken by value: the render() below sends the clicked row, along with the copy in its
// lambda, to deletion while the save is still awaited.
QCoro::Task<void> PlacePickerScreen::pickOsm(OsmPlace hit)
{
    // One save at a time: further OSM picks are ignored until this one ends. m_savingOsmId also
    // marks the row that osmTile() draws as busy.
    if (m_savingOsmId || m_closed)
        co_return;
    QPointer<PlacePickerScreen> self = this;
    m_savingOsmId = hit.osmId;
    render();
    const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
    std::optional<Place> saved;
    try {
        saved = co_await service->saveOsm(hit);
    } catch (...) {
    }
    if (!self)
        co_return;
    // Cleared before the outcome is handled, so after a failure the row is drawn as idle and can
    // be clicked again.
    m_savingOsmId.reset();
    if (saved) {
        finish(PlaceSelection{*saved});
        co_return;
    }
    ZelkSnackBar::show(this, text("place_save_error"));
    render();
}

QCoro::Task<void> PlacePickerScreen::openMap()
{
    // A local copy, kept in this coroutine's frame, so the picker stays alive through the wait
    // even if setMapPicker() replaces it meanwhile.
    const MapPicker picker = mapPicker();
    if (!picker)
        co_return;
    QPointer<PlacePickerScreen> self = this;
    std::optional<GeoPosition> start;
    // The position found by this screen comes first; the last known one stands in while locating
    // is under way or after it has failed.
    if (m_location && m_location->position())
        start = m_location->position();
    else
        start = PlaceLocation::lastPosition();
    const std::optional<Place> place = co_await picker(this, start);
    // No place means the user left the map without saving, and this screen stays open.
    if (self && place)
        finish(PlaceSelection{*place});
}

QList<PlacePickerRow*> PlacePickerScreen::rows() const
{
    // Searches the current list only; a replaced list that still awaits deletion is a sibling and
    // is not counted.
    return m_list ? m_list->findChildren<PlacePickerRow*>() : QList<PlacePickerRow*>();
}

QStringList PlacePickerScreen::texts() const
{
    QStringList shown;
    if (!m_list)
        return shown;
    // Headings, empty messages and the location notice carry their text in this property. Widgets
    // without it give an invalid QVariant and are skipped.
    for (QWidget* child : m_list->findChildren<QWidget*>()) {
        const QVariant value = child->property(kTextRole);
        if (value.isValid())
            shown.append(value.toString());
    }
    return shown;
}

int PlacePickerScreen::placeholderRows() const
{
    return m_list ? int(m_list->findChildren<SkeletonListTile*>().size()) : 0;
}

void PlacePickerScreen::render()
{
    // The old list goes later: the row whose click led here is still running.
    if (m_list) {
        // Deletion waits for the event loop, so the old list is hidden now to keep the two from
        // showing together.
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new QWidget;
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);

    if (mapPicker()) {
        auto* map = new PlacePickerRow({.icon = QStringLiteral("map"),
                                        .tone = DeskTextTone::accent,
                                        .title = text("place_choose_on_map"),
                                        .titleTone = DeskTextTone::accent});
        map->setObjectName(QStringLiteral("placeMapAction"));
        connect(map, &QAbstractButton::clicked, this, [this] { openMap(); });
        list->addWidget(map);
    }
    if (m_current) {
        auto* remove = new PlacePickerRow({.icon = QStringLiteral("location_off"),
                                           .tone = DeskTextTone::danger,
                                           .title = text("place_remove"),
                                           .titleTone = DeskTextTone::danger});
        remove->setObjectName(QStringLiteral("placeRemoveAction"));
        // An empty selection reports "remove the place". Leaving the screen without a choice does
        // not call the callback at all.
        connect(remove, &QAbstractButton::clicked, this, [this] { finish(PlaceSelection{std::nullopt}); });
        list->addWidget(remove);
    }
    if (m_location && m_location->issue())
        list->addWidget(locationNotice(*m_location->issue()));
    // The same limit of two characters as in onQueryChanged(), so a query shown as a search is
    // also one that gets sent.
    if (m_query.size() < 2)
        browseSections(list);
    else
        searchResults(list);
    m_scrollLayout->insertWidget(0, m_list);
}

// Builds the view without a search: nearby places while a position is sought or known, then the
// recent ones. The nearby section comes first because its saved places are left out of the recent
// list.
void PlacePickerScreen::browseSections(QVBoxLayout* list)
{
    const bool hasPosition = m_location && m_location->position();
    QSet<qint64> nearbyIds;
    if (m_locating || hasPosition) {
        list->addWidget(header(text("place_nearby")));
        // Covers the whole wait: seeking the position, loading, and no answer stored yet.
        if (m_locating || m_loadingNearby || !m_nearby) {
            list->addWidget(skeleton(3));
        } else if (m_nearby->mine.isEmpty() && m_nearby->around.isEmpty()) {
            list->addWidget(emptyText(text("place_nothing_nearby")));
        } else {
            for (const Place& place : m_nearby->mine)
                list->addWidget(placeTile(place, true));
            for (const OsmPlace& hit : m_nearby->around)
                list->addWidget(osmTile(hit));
        }
    }
    if (m_nearby)
        for (const Place& place : m_nearby->mine)
            nearbyIds.insert(place.id);

    list->addWidget(header(text("place_recent")));
    if (!m_recent) {
        list->addWidget(skeleton(3));
        return;
    }
    QList<Place> recent;
    // Recent places 1, 2 and 3 with place 2 nearby leave 1 and 3 here, so a place is not listed
    // twice.
    for (const Place& place : *m_recent)
        if (!nearbyIds.contains(place.id))
            recent.append(place);
    if (recent.isEmpty()) {
        list->addWidget(emptyText(m_recentFailed ? text("place_load_error") : text("place_no_recent")));
        return;
    }
    for (const Place& place : recent)
        list->addWidget(placeTile(place, false));
}

void PlacePickerScreen::searchResults(QVBoxLayout* list)
{
    if (m_savedHits.isEmpty() && m_osmHits.isEmpty()) {
        // The pause before a search counts as searching; otherwise "no result" would flash up
        // while the user types. Hits from an earlier query stay on screen instead of the skeleton.
        if (m_searching || m_debounce->isActive())
            list->addWidget(skeleton(4));
        else
            list->addWidget(emptyText(text("place_no_result")));
        return;
    }
    if (!m_savedHits.isEmpty()) {
        list->addWidget(header(text("place_my_places")));
        for (const Place& place : m_savedHits)
            list->addWidget(placeTile(place, true));
    }
    if (!m_osmHits.isEmpty()) {
        list->addWidget(header(text("place_other_places")));
        for (const OsmPlace& hit : m_osmHits)
            list->addWidget(osmTile(hit));
    }
}

PlacePickerRow* PlacePickerScreen::placeTile(const Place& place, bool withDistance)
{
    const bool selected = m_current && m_current->id == place.id;
    PlacePickerRow::Spec spec{.icon = QStringLiteral("place"),
                              .tone = DeskTextTone::accent,
                              .title = place.name,
                              .subtitle = place.address.value_or(QString()),
                              .checked = selected,
                              .titleTone = selected ? std::optional(DeskTextTone::accent) : std::nullopt};
    // Recent rows pass false and show no distance; nearby and search rows show one if the place
    // carries it.
    if (withDistance && place.distance)
        spec.trailing = formatPlaceDistance(languageCode(), *place.distance);
    auto* row = new PlacePickerRow(spec);
    row->setObjectName(QStringLiteral("placeRow"));
    // The place is captured by value because the lists it comes from are replaced by later answers
    // while the row may still exist.
    connect(row, &QAbstractButton::clicked, this, [this, place] { pick(place); });
    return row;
}

PlacePickerRow* PlacePickerScreen::osmTile(const OsmPlace& hit)
{
    // A hit from OSM has no saved id, so it is matched with the current place by its OSM id; a
    // current place without one never matches.
    const bool selected = m_current && m_current->osmId && *m_current->osmId == hit.osmId;
    const AppLocalizations localizations(UiLanguage::isFrench() ? AppLanguage::french : AppLanguage::english);
    // The kind and the address are each optional. Joining a list puts the bullet in only when both
    // are there.
    QStringList parts;
    if (const std::optional<QString> kind = placeKindLabel(localizations, hit.kind))
        parts.append(*kind);
    if (hit.address)
        parts.append(*hit.address);
    PlacePickerRow::Spec spec{.icon = QStringLiteral("storefront"),
                              .tone = DeskTextTone::muted,
                              .title = hit.name,
                              .subtitle = parts.join(QStringLiteral(" \u2022 ")),
                              .checked = selected,
                              .busy = m_savingOsmId && *m_savingOsmId == hit.osmId,
                              .titleTone = selected ? std::optional(DeskTextTone::accent) : std::nullopt};
    if (hit.distance)
        spec.trailing = formatPlaceDistance(languageCode(), *hit.distance);
    auto* row = new PlacePickerRow(spec);
    row->setObjectName(QStringLiteral("osmRow"));
    connect(row, &QAbstractButton::clicked, this, [this, hit] { pickOsm(hit); });
    return row;
}

QWidget* PlacePickerScreen::header(const QString& value)
{
    return padded(new DeskLabel(value, DeskTextStyle(13, 600, DeskTextTone::muted)), QMargins(20, 16, 20, 6),
                  value);
}

QWidget* PlacePickerScreen::emptyText(const QString& value)
{
    auto* label = new DeskLabel(value, DeskTextStyle(14, 400, DeskTextTone::muted));
    label->setWrap(true);
    return padded(label, QMargins(20, 8, 20, 8), value);
}

QWidget* PlacePickerScreen::locationNotice(LocationIssue issue)
{
    // Whatever is neither switched off nor denied gets the general "unavailable" text.
    const char* key = issue == LocationIssue::serviceOff ? "place_location_off"
                      : issue == LocationIssue::denied   ? "place_location_denied"
                                                         : "place_location_unavailable";
    auto* notice = new QWidget;
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(20, 10, 20, 6);
    row->setSpacing(10);
    row->addWidget(new DeskGlyph(QStringLiteral("info_outline"), 18, DeskTextTone::muted), 0, Qt::AlignTop);
    auto* label = new DeskLabel(text(key), DeskTextStyle(13, 400, DeskTextTone::muted));
    label->setWrap(true);
    row->addWidget(label, 1);
    // The notice is not built by padded(), so it sets the property that texts() reads itself.
    notice->setProperty(kTextRole, text(key));
    return notice;
}

QWidget* PlacePickerScreen::skeleton(int count)
{
    static constexpr qreal kTitles[] = {150, 120, 170, 110};
    static constexpr qreal kSubtitles[] = {90, 70, 100, 80};
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The widths vary so that the rows look like real entries. The index wraps at four, so a fifth
    // row would reuse the first pair, 150 and 90, instead of reading past the arrays.
    for (int i = 0; i < count; ++i)
        layout->addWidget(new SkeletonListTile({.leadingSize = 40,
                                                .leadingRadius = 10,
                                                .titleWidth = kTitles[i % 4],
                                                .subtitleWidth = kSubtitles[i % 4],
                                                .trailingWidth = std::nullopt,
                                                .padding = QMargins(16, 10, 16, 10)}));
    return new Skeleton(column);
}

QCoro::Task<std::optional<PlaceSelection>> showPlacePicker(QWidget* context, std::optional<Place> current)
{
    // Two levels of "nothing": an empty slot means the user left without choosing, while a
    // PlaceSelection without a place means the place is to be removed. Callers must keep them
    // apart.
    auto slot = std::make_shared<std::optional<PlaceSelection>>();
    std::function<QWidget*()> builder = [slot, current] {
        return new PlacePickerScreen(current, [slot](PlaceSelection chosen) { *slot = std::move(chosen); });
    };
    const ZelkSheetConstraints constraints{.maxWidth = 560, .maxHeight = 9999};
    auto showing = showZelkSheet(std::move(builder), context, constraints);
    // The sheet has closed when this resumes, so the callback has either filled the slot by now or
    // was not called.
    co_await std::move(showing);
    const std::optional<PlaceSelection> chosen = *slot;
    co_return chosen;
}
