/*
 * Keeps a pin at the middle of a map and turns the spot under it into a saved place. Camera moves
 * restart a single-shot timer; when it fires, a lookup fills the address and, until the user types
 * one, the name. Confirming sends name, address and map centre to the place service, then hands
 * the created place to the callback and pops the page. The state lives in a few flags that
 * render() copies into the widgets, so code that changes one calls it afterwards. Both coroutines
 * watch the screen through a QPointer, since it can be destroyed while they wait.
 */
#include "features/places/screens/place_map_picker_screen.h"

#include "core/providers/provider_container.h"
#include "features/places/services/place_location.h"
#include "features/places/services/place_service.h"
#include "features/places/widgets/place_pin.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/tile_map_view.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPinSize = 44;

QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}

// The name a lookup suggests: its own name, else the address up to its first comma.
QString suggestedName(const ReverseAddress& answer)
{
    if (answer.name)
        return *answer.name;
    // "12 Hill Road, Northtown" gives "12 Hill Road"; an address without a comma is used whole.
    if (answer.address)
        return answer.address->section(QLatin1Char(','), 0, 0).trimmed();
    return {};
}
} // namespace

// The two positions fall back differently: without a start the map opens on kDefaultCentre, while
// m_reference takes the last known position, which may also be absent. That position moves the map
// only when the user presses the button.
PlaceMapPickerScreen::PlaceMapPickerScreen(std::optional<GeoPosition> start, std::function<void(Place)> saved,
                                           QWidget* parent)
    : QWidget(parent), m_saved(std::move(saved)), m_reference(start ? start : PlaceLocation::lastPosition()),
      m_centre(start.value_or(kDefaultCentre))
{
    setObjectName(QStringLiteral("placeMapPicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(deskWindowHeader(text("place_choose_on_map")));

    // This area has no layout because its children overlap; placeOverlays() sets their geometry by
    // hand.
    m_mapArea = new QWidget;
    // The map gives way first: at a 640 px window the address, name and button below keep their room.
    m_mapArea->setMinimumHeight(240);
    m_map = new TileMapView(m_centre, kStartZoom, m_mapArea);
    m_map->setZoomRange(kMinZoom, kMaxZoom);
    connect(m_map, &TileMapView::cameraChanged, this, [this](GeoPosition centre) { onMoved(centre); });
    m_pin = new PlacePin(kPinSize, m_mapArea);
    m_hint = new PlainLabel(text("place_map_hint"), m_mapArea);
    m_hint->setObjectName(QStringLiteral("placeMapHint"));
    // The overlays must follow the area's own size, so its resize events are caught in
    // eventFilter().
    m_mapArea->installEventFilter(this);
    if (m_reference) {
        auto* locate = new QToolButton(m_mapArea);
        locate->setObjectName(QStringLiteral("placeMyLocation"));
        locate->setCursor(Qt::PointingHandCursor);
        locate->setFixedSize(40, 40);
        locate->setIcon(MaterialIcons::icon(QStringLiteral("my_location"), DeskPalette::accent(), 22));
        locate->setIconSize(QSize(22, 22));
        // On the map, in the theme's surface: its glyph takes the accent as the theme reads it.
        ThemeFollow::track(locate, [locate](bool dark) {
            const ThemeData theme = AppTheme::theme(dark);
            locate->setStyleSheet(
                QStringLiteral("QToolButton{background:%1;border:none;border-radius:20px;}"
                               "QToolButton:hover{background:%2;}")
                    .arg(theme.colorScheme.surface.name(), theme.colorScheme.surfaceContainerHighest.name()));
        });
        // The button exists only when m_reference holds a value, and nothing resets it later, so
        // the dereference needs no check here.
        connect(locate, &QToolButton::clicked, this, [this] { m_map->moveTo(*m_reference, kStartZoom); });
        m_myLocation = locate;
    }
    layout->addWidget(m_mapArea, 1);

    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 14, 20, 20);
    column->setSpacing(8);
    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(8);
    addressRow->addWidget(new DeskGlyph(QStringLiteral("location_on"), 20, DeskTextTone::muted, 22), 0,
                          Qt::AlignTop);
    m_address = new DeskLabel(QString(), DeskTextStyle(14, 500));
    m_address->setObjectName(QStringLiteral("placeMapAddress"));
    m_address->setWrap(true);
    m_address->setMaximumHeight(44);
    addressRow->addWidget(m_address, 1);
    column->addLayout(addressRow);
    m_nameLabel = new DeskLabel(text("place_name_label"), DeskTextStyle(12, 600, DeskTextTone::muted));
    column->addWidget(m_nameLabel);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("placeMapName"));
    m_name->setPlaceholderText(text("place_name_hint"));
    m_name->setMaxLength(kNameLimit);
    m_name->setMinimumHeight(40);
    // textEdited fires for the user's typing but not for setText(), so a name suggested by
    // reverse() does not count as typed.
    connect(m_name, &QLineEdit::textEdited, this, &PlaceMapPickerScreen::onNameEdited);
    // Return still works while the button is disabled, which is why confirm() checks m_saving
    // itself.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { confirm(); });
    column->addWidget(m_name);
    m_nameErrorLabel =
        new DeskLabel(text("place_name_required"), DeskTextStyle(12, 500, DeskTextTone::danger));
    m_nameErrorLabel->setObjectName(QStringLiteral("placeMapNameError"));
    column->addWidget(m_nameErrorLabel);
    m_confirm = new QPushButton(text("place_confirm"));
    m_confirm->setObjectName(QStringLiteral("placeMapConfirm"));
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setFixedHeight(52);
    // The disabled rule repeats the normal background, so the button keeps its colour behind the
    // spinner during a save.
    m_confirm->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:12px;"
                       "font-size:15px;font-weight:600;}"
                       "QPushButton:disabled{background:%1;}")
            .arg(DeskPalette::accent().name()));
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    // A child of the button without a layout: render() centres it.
    m_spinner = new ProgressSpinner(22, Qt::white, 2.5, m_confirm);
    column->addSpacing(4);
    column->addWidget(m_confirm);
    layout->addWidget(panel);

    m_lookup = new QTimer(this);
    m_lookup->setSingleShot(true);
    m_lookup->setInterval(kLookupDelayMs);
    connect(m_lookup, &QTimer::timeout, this, [this] { reverse(); });

    render();
    // The first lookup skips the delay, as the map already rests on m_centre.
    reverse();
}

PlaceMapPickerScreen::~PlaceMapPickerScreen()
{
    m_lookup->stop();
}

QString PlaceMapPickerScreen::addressText() const
{
    return m_address->text();
}

QString PlaceMapPickerScreen::nameErrorText() const
{
    // isVisibleTo() tells whether the label would show if the screen did, so the answer is right
    // before the screen itself is visible.
    return m_nameErrorLabel->isVisibleTo(this) ? m_nameErrorLabel->text() : QString();
}

void PlaceMapPickerScreen::onMoved(GeoPosition centre)
{
    m_centre = centre;
    // A lookup still running is for a spot the pin has left: its answer is dropped.
    ++m_generation;
    m_lookup->stop();
    // Only the first move of a series changes what is shown, so the later ones skip the render.
    if (!m_resolving) {
        m_resolving = true;
        render();
    }
    // Moves at 0, 200 and 500 ms lead to one lookup, at 1100 ms.
    m_lookup->start();
}

QCoro::Task<void> PlaceMapPickerScreen::reverse()
{
    // Each lookup takes a number of its own. If lookup 1 answers after lookup 2 has begun, 1 no
    // longer equals m_generation and its answer is left out.
    const int generation = ++m_generation;
    const GeoPosition at = m_centre;
    QPointer<PlaceMapPickerScreen> self(this);
    ReverseAddress answer;
    try {
        const auto service = ProviderContainer::current().read(placeServiceProvider);
        answer = co_await service->reverse(at.latitude, at.longitude);
    } catch (const std::exception&) {
        // A failed lookup counts as an empty answer: the address reads as unknown and an untyped
        // name is cleared.
        answer = {};
    }
    // The pointer is tested first because m_generation belongs to the screen, which may be gone.
    if (!self || generation != m_generation)
        co_return;
    m_resolving = false;
    m_addressValue = answer.address;
    if (!m_nameEdited)
        m_name->setText(suggestedName(answer));
    render();
}

void PlaceMapPickerScreen::onNameEdited(const QString& typed)
{
    // Emptying the field, or leaving only blanks, hands the name back to the lookups: the next
    // answer fills it again.
    m_nameEdited = !typed.trimmed().isEmpty();
    if (m_showNameError && m_nameEdited) {
        m_showNameError = false;
        render();
    }
}

QCoro::Task<void> PlaceMapPickerScreen::confirm()
{
    if (m_saving)
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_showNameError = true;
        render();
        co_return;
    }
    m_saving = true;
    render();
    QPointer<PlaceMapPickerScreen> self(this);
    std::optional<Place> created;
    try {
        const auto service = ProviderContainer::current().read(placeServiceProvider);
        created = co_await service->save(name, m_addressValue, m_centre.latitude, m_centre.longitude);
    } catch (const std::exception&) {
        created.reset();
    }
    if (!self)
        co_return;
    m_saving = false;
    if (created) {
        // A lookup still waiting for its delay must not start on a closing screen.
        m_lookup->stop();
        // The callback runs before the pop, so the result is stored by the time
        // showPlaceMapPicker() resumes and reads it.
        if (m_saved)
            m_saved(*created);
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
        co_return;
    }
    // On failure the screen stays open with its name and position, and the button is enabled again
    // for another try.
    ZelkSnackBar::show(this, text("place_save_error"));
    render();
}

void PlaceMapPickerScreen::render()
{
    m_address->setText(m_resolving ? text("place_address_loading")
                                   : m_addressValue.value_or(text("place_address_unknown")));
    m_nameErrorLabel->setVisible(m_showNameError);
    m_confirm->setEnabled(!m_saving);
    m_confirm->setText(m_saving ? QString() : text("place_confirm"));
    m_spinner->setVisible(m_saving);
    // Half the space left over on each axis: a spinner 22 px high in the 52 px button sits at y =
    // 15.
    m_spinner->move((m_confirm->width() - m_spinner->width()) / 2,
                    (m_confirm->height() - m_spinner->height()) / 2);
    const bool dark = AppTheme::isDark(this);
    QColor page = palette().color(QPalette::Window);
    page.setAlphaF(0.92);
    // HexArgb keeps the 0.92 alpha in the colour string; the default format of name() would drop
    // it.
    m_hint->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:10px;padding:6px 10px;"
                                         "font-size:13px;font-weight:500;}")
                              .arg(page.name(QColor::HexArgb), DeskPalette::text(dark).name()));
}

void PlaceMapPickerScreen::placeOverlays()
{
    const QRect area = m_mapArea->rect();
    m_map->setGeometry(area);
    // The tip marks the middle of the map, the point that m_centre records and confirm() saves.
    m_pin->setTip(area.center());
    m_pin->raise();
    // 16 is the left margin; 64 covers the 40 px button, its 16 px margin and an 8 px gap. An area
    // 400 px wide allows a hint of up to 320 px, and a very narrow one still allows 120.
    const int hintWidth = std::min(m_hint->sizeHint().width(), std::max(120, area.width() - 16 - 64));
    m_hint->setGeometry(16, 12, hintWidth, m_hint->sizeHint().height());
    m_hint->raise();
    if (m_myLocation) {
        m_myLocation->move(area.width() - m_myLocation->width() - 16, 12);
        m_myLocation->raise();
    }
}

bool PlaceMapPickerScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mapArea && event->type() == QEvent::Resize)
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

void PlaceMapPickerScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The spinner's position comes from the button's width, which changes with the screen.
    render();
}

void PlaceMapPickerScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The hint's colours are written into its style sheet, so they have to be rebuilt when the
    // palette changes.
    if (event->type() == QEvent::PaletteChange)
        render();
}

QCoro::Task<std::optional<Place>> showPlaceMapPicker(QWidget* context, std::optional<GeoPosition> start)
{
    // Shared by the builder, the screen's callback and this coroutine, so it stays alive whichever
    // ends last. It remains empty when the sheet closes without a save.
    auto slot = std::make_shared<std::optional<Place>>();
    std::function<QWidget*()> builder = [slot, start] {
        return new PlaceMapPickerScreen(start, [slot](Place place) { *slot = std::move(place); });
    };
    const ZelkSheetConstraints constraints{.maxWidth = 760, .maxHeight = 9999};
    auto showing = showZelkSheet(std::move(builder), context, constraints);
    co_await std::move(showing);
    const std::optional<Place> saved = *slot;
    co_return saved;
}
