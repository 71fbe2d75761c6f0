// The gallery of the UI kit: the desk page kit, tables, grids and settings
// rows, a sheet, the pickers, the photo crop screen, the start-up dialogs and
// the small shared controls, each as a screen of the tool.
#include "core/platform/crash_hooks.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_grid.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_section.h"
#include "ui/kit/desk_segmented.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_intro.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/desk_table.h"
#include "ui/kit/desk_tile.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/kit/glass_panel.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/app_back_button.h"
#include "ui/widgets/button_loading_label.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/connection_required_dialog.h"
#include "ui/widgets/country_flag_icon.h"
#include "ui/widgets/custom_date_picker_dialog.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/image_crop_view.h"
#include "ui/widgets/language_switcher.h"
#include "ui/widgets/photo_crop_screen.h"
#include "ui/widgets/responsive_form_width.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/update_required_dialog.h"
#include "ui/widgets/zelk_sheet.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The texts are UTF-8 literals with accents, so they are decoded with fromUtf8. They are picked by
// the variant alone and do not go through the app's translations.
QString tr2(const ScreenshotVariant& v, const char* french, const char* english)
{
    return QString::fromUtf8(v.french ? french : english);
}

// A page stack of two pages, so that the pages show their back arrows.
class GalleryNavigator : public DesktopBackdrop, public PageNavigator {
  public:
    explicit GalleryNavigator(QWidget* page)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 24, 0, 0);
        layout->addWidget(page);
    }
    // Answering true is what makes the pages draw their back arrow. The two pops below do nothing,
    // so pressing the arrow leaves the page where it is.
    bool canPop() const override { return true; }
    bool maybePop(const QVariant& = {}) override { return false; }
    void pop(const QVariant&) override {}
};

// The model belongs to `owner` and takes over the items of each appended row, so nothing here has
// to be deleted by hand.
QStandardItemModel* templateRows(const ScreenshotVariant& v, QObject* owner)
{
    auto* model = new QStandardItemModel(0, 4, owner);
    const struct {
        const char* fr;
        const char* en;
        const char* categoryFr;
        const char* categoryEn;
        const char* wallet;
        const char* amount;
    } rows[] = {
        {"Loyer", "Rent", "Logement", "Housing", "BNI Madagascar", "450 000 Ar"},
        {"Taxi-be", "Bus fare", "Transport", "Transport", "Espèces", "1 200 Ar"},
        {"Forfait internet", "Internet plan", "Factures", "Bills", "MVola", "35 000 Ar"},
        {"Courses du marché", "Market shopping", "Alimentation", "Food", "Espèces", "68 500 Ar"},
    };
    for (const auto& r : rows) {
        QList<QStandardItem*> items{
            new QStandardItem(QString::fromUtf8(v.french ? r.fr : r.en)),
            new QStandardItem(QString::fromUtf8(v.french ? r.categoryFr : r.categoryEn)),
            new QStandardItem(QString::fromUtf8(r.wallet)), new QStandardItem(QString::fromUtf8(r.amount))};
        // The extra looks of a cell travel as item roles next to its text: a second line under the
        // name, a muted category and a strong amount. The wallet column sets none and shows the
        // default look.
        items[0]->setData(tr2(v, "Chaque mois", "Every month"), DeskTable::SecondaryRole);
        items[1]->setData(true, DeskTable::MutedRole);
        items[3]->setData(true, DeskTable::StrongRole);
        model->appendRow(items);
    }
    return model;
}

DeskTable* templatesTable(const ScreenshotVariant& v)
{
    auto* table = new DeskTable({{tr2(v, "Nom", "Name"), 5},
                                 {tr2(v, "Catégorie", "Category"), 3},
                                 {tr2(v, "Portefeuille", "Wallet"), 3},
                                 {tr2(v, "Montant", "Amount"), 3, true}});
    // The table is passed as the owner of its model, so the two are deleted together.
    table->setModel(templateRows(v, table));
    table->setOnTap([](int) {});
    // The menu is built when a row asks for it, after this function has returned. The variant is
    // therefore captured by value; a reference could outlive the caller's object.
    table->setRowMenu([v](int) {
        return QList<DeskMenuItem>{{tr2(v, "Modifier", "Edit"), [] {}},
                                   {tr2(v, "Supprimer", "Delete"), [] {}, true}};
    });
    return table;
}

// Widgets keep their own width and sit at the top of the row, while the stretch at the end takes
// the space left over and packs them to the left. The layout makes them children of the box.
QWidget* row(QList<QWidget*> widgets, int spacing = 8)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignTop);
    layout->addStretch(1);
    return box;
}

QWidget* templatesPage(const ScreenshotVariant& v)
{
    auto* popup = new DeskMenuPopup({{tr2(v, "Modifier", "Edit"), [] {}},
                                     {tr2(v, "Dupliquer", "Duplicate"), [] {}},
                                     {tr2(v, "Supprimer", "Delete"), [] {}, true}});
    // As a plain widget the popup can stand open in the row of buttons instead of opening as a
    // window of its own. Its size is fixed to its hint so that the row's layout cannot squeeze or
    // stretch it.
    popup->setWindowFlags(Qt::Widget);
    popup->setFixedSize(popup->sizeHint());
    // The segmented control starts on value 1, "Expenses", the second segment, which the check
    // reads back as index 1. The buttons cover the mixes of primary, danger and icon; the
    // "Sending…" one is given no onPressed, unlike its neighbours.
    auto* page = new DeskPage(
        {.title = tr2(v, "Modèles", "Templates"),
         .subtitle = tr2(v, "Vos opérations enregistrées en un clic", "Your one-click saved operations"),
         .actions = {new DeskSegmented({{0, tr2(v, "Tous", "All")},
                                        {1, tr2(v, "Dépenses", "Expenses")},
                                        {2, tr2(v, "Revenus", "Incomes")}},
                                       1, [](const QVariant&) {}),
                     new DeskButton({.label = tr2(v, "Exporter", "Export"),
                                     .icon = QStringLiteral("download"),
                                     .onPressed = [] {}}),
                     new DeskButton({.label = tr2(v, "Nouveau modèle", "New template"),
                                     .icon = QStringLiteral("add"),
                                     .onPressed = [] {},
                                     .primary = true})},
         .children = {
             new DeskSection(tr2(v, "Récents", "Recent"), new DeskLabel(tr2(v, "4 modèles", "4 templates"),
                                                                        {12, 400, DeskTextTone::muted})),
             templatesTable(v),
             new DeskSection(tr2(v, "Boutons et menu", "Buttons and menu"), nullptr,
                             DeskSection::kLaterSpacing),
             row({new DeskButton(
                      {.label = tr2(v, "Enregistrer", "Save"), .onPressed = [] {}, .primary = true}),
                  new DeskButton({.label = tr2(v, "Annuler", "Cancel"), .onPressed = [] {}}),
                  new DeskButton({.label = tr2(v, "Supprimer", "Delete"),
                                  .icon = QStringLiteral("delete"),
                                  .onPressed = [] {},
                                  .danger = true}),
                  new DeskButton({.label = tr2(v, "Supprimer", "Delete"),
                                  .onPressed = [] {},
                                  .primary = true,
                                  .danger = true}),
                  new DeskButton({.label = tr2(v, "Envoi…", "Sending…"), .primary = true}),
                  new DeskIconButton(QStringLiteral("refresh"), tr2(v, "Actualiser", "Refresh"), [] {}),
                  new DeskMenu({}), popup}),
             new DeskSection(tr2(v, "État vide", "Empty state"), nullptr, DeskSection::kLaterSpacing),
             new DeskEmpty({.icon = QStringLiteral("bookmark_border"),
                            .title = tr2(v, "Aucun modèle pour l'instant", "No templates yet"),
                            .hint = tr2(v, "Enregistrez une opération fréquente pour la saisir en un clic.",
                                        "Save a frequent operation to enter it in one click."),
                            .action = new DeskButton({.label = tr2(v, "Créer un modèle", "Create a template"),
                                                      .onPressed = [] {},
                                                      .primary = true})})}});
    return new GalleryNavigator(page);
}

QWidget* settingsPage(const ScreenshotVariant& v)
{
    // The check calls DeskGrid::columnsFor with the same 240 and 4 to work out the tile width, so
    // the numbers must be changed in both places.
    auto* tiles = new DeskGrid({}, 240, 4);
    const char* names[][2] = {{"Alimentation", "Food"}, {"Transport", "Transport"},
                              {"Logement", "Housing"},  {"Santé", "Health"},
                              {"Loisirs", "Leisure"},   {"Éducation", "Education"}};
    // Icons and names are matched by index, so both arrays keep the same order and the length of
    // six that the loop below relies on.
    const char* icons[] = {"restaurant", "directions_bus", "home", "favorite", "sports_esports", "school"};
    for (int i = 0; i < 6; ++i) {
        auto* content = row({new DeskGlyph(QString::fromLatin1(icons[i]), 20, DeskTextTone::accent, 24),
                             new DeskCellText({.text = tr2(v, names[i][0], names[i][1]),
                                               .secondary = tr2(v, "Intégrée", "Built-in")})},
                            10);
        // Tiles 0, 2 and 4 get a tap handler and tiles 1, 3 and 5 an empty function, so the grid
        // shows tiles with and without an action side by side.
        tiles->addTile(
            new DeskTile(content, i % 2 == 0 ? std::function<void()>([] {}) : std::function<void()>()));
    }
    auto* card = new GlassPanel(16, QMargins(20, 16, 20, 4));
    auto* cardBody = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    // The card body is filled from top to bottom: the introduction with its pill first, then the
    // group of rows.
    cardColumn->addWidget(new DeskSettingsIntro(
        {.icon = QStringLiteral("shield"),
         .title = tr2(v, "Double authentification", "Two-factor authentication"),
         .text = tr2(v, "Un code de votre application d'authentification en plus de votre mot de passe.",
                     "A code from your authenticator app in addition to your password."),
         .pill = new DeskStatusPill(tr2(v, "Activée", "On"), true)}));
    // The four rows each show another shape: a trailing pill without a tap, a value with a tap, a
    // tap alone, and a tap in the danger style. The check counts these four, so a row added here
    // changes its number.
    cardColumn->addWidget(new DeskSettingsGroup(
        {.title = tr2(v, "SÉCURITÉ", "SECURITY"),
         .children = {new DeskSettingsRow(
                          {.icon = QStringLiteral("lock"),
                           .title = tr2(v, "Verrouillage de l'application", "App lock"),
                           .subtitle = tr2(v, "Code à quatre chiffres", "Four-digit code"),
                           .trailing = new DeskStatusPill(tr2(v, "Désactivé", "Off"), false)}),
                      new DeskSettingsRow({.icon = QStringLiteral("devices"),
                                           .title = tr2(v, "Appareils connectés", "Connected devices"),
                                           .value = QStringLiteral("3"),
                                           .onTap = [] {}}),
                      new DeskSettingsRow({.icon = QStringLiteral("password"),
                                           .title = tr2(v, "Changer le mot de passe", "Change password"),
                                           .onTap = [] {}}),
                      new DeskSettingsRow(
                          {.icon = QStringLiteral("logout"),
                           .title = tr2(v, "Déconnecter les autres appareils", "Sign out other devices"),
                           .onTap = [] {},
                           .danger = true})},
         .footer = tr2(v, "Ces réglages protègent l'accès à vos données sur cet ordinateur.",
                       "These settings protect access to your data on this computer.")}));
    card->setChild(cardBody);
    auto* page =
        new DeskPage({.title = tr2(v, "Sécurité et catégories", "Security and categories"),
                      .children = {card,
                                   new DeskSection(tr2(v, "Catégories", "Categories"),
                                                   new DeskLabel(tr2(v,
                                                                     "Les catégories intégrées ne se "
                                                                     "modifient pas",
                                                                     "Built-in categories cannot be changed"),
                                                                 {12, 400, DeskTextTone::muted}),
                                                   DeskSection::kLaterSpacing),
                                   tiles}});
    return new GalleryNavigator(page);
}

// Some tasks return a value, but the caller wants none, so a coroutine of type void awaits the
// task and drops its result. The task is handed over as a parameter because parameters live in the
// coroutine's own frame; a capture would die with the temporary lambda at the first suspension.
template <typename T> void detach(QCoro::Task<T> task)
{
    startDetached([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)));
}

// A screen under a layer: the templates page, with `open` run once it is shown.
QWidget* under(const ScreenshotVariant& v, std::function<void(QWidget*)> open)
{
    QWidget* root = templatesPage(v);
    // The zero timer runs `open` once the event loop turns, after the root has been returned to
    // the tool. `open` is moved into the timer's lambda because this function is over by then, and
    // with the root as context nothing runs if the root has been deleted.
    QTimer::singleShot(0, root, [root, open = std::move(open)] { open(root); });
    return root;
}

// Takes the layer last in the list and returns its panel as a T. It gives null both when no layer
// is open and when the panel is of another type, so callers assert on the result before they use
// it.
template <typename T> T* layerPanel(QWidget* root)
{
    const QList<ModalLayer*> layers = ModalLayer::openOn(root);
    return layers.isEmpty() ? nullptr : qobject_cast<T*>(layers.last()->panel());
}

// The photo is painted in code, so the crop screen needs no image file. It is returned as encoded
// JPEG bytes, and the screen therefore goes through its real decoding.
QByteArray samplePhoto()
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(0xFF4FA3E0));
    sky.setColorAt(1, QColor(0xFFF4C26B));
    // A new QImage holds undefined pixels, so the gradient has to cover the whole rectangle before
    // anything else is drawn.
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xFF2E7D32));
    painter.setPen(Qt::NoPen);
    // The centre lies 40 px below the bottom edge of the 480 px image. With a vertical radius of
    // 200 the top reaches y = 320, so only the upper arc shows, as a hill across the full width.
    painter.drawEllipse(QPointF(320, 520), 420, 200);
    painter.setBrush(QColor(0xFFFFF3C4));
    painter.drawEllipse(QPointF(470, 140), 55, 55);
    // Painting has to be finished before the image is saved.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("kit-desk-page"), [](const ScreenshotVariant& v) { return templatesPage(v); },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* page = root->findChild<DeskPage*>();
        ASSERT_NE(page, nullptr);
        // The arrow is visible because GalleryNavigator says that it can pop. Without that parent
        // the page would have no page stack to go back to.
        EXPECT_TRUE(page->backButton()->isVisible());
        EXPECT_EQ(page->titleLabel()->text(),
                  v.french ? QStringLiteral("Modèles") : QStringLiteral("Templates"));
        // The numbers follow the samples: four rows from templateRows() and the second segment
        // chosen in templatesPage().
        EXPECT_EQ(root->findChild<DeskTable*>()->model()->rowCount(), 4);
        EXPECT_EQ(root->findChild<DeskSegmented*>()->selectedIndex(), 1);
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-settings-and-grid"), [](const ScreenshotVariant& v) { return settingsPage(v); },
    [](QWidget* root, const ScreenshotVariant&) {
        EXPECT_EQ(root->findChildren<DeskTile*>().size(), 6);
        EXPECT_EQ(root->findChildren<DeskSettingsRow*>().size(), 4);
        // The expected width is computed from the grid's actual width, so the check holds at other
        // window sizes too. The cast drops the fraction, as widget widths are whole pixels.
        EXPECT_EQ(root->findChild<DeskGrid*>()->tiles().front()->width(),
                  int(DeskGrid::columnsFor(root->findChild<DeskGrid*>()->width(), 240, 4).tileWidth));
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-sheet"),
    [](const ScreenshotVariant& v) {
        // The variant is captured by value because the lambda runs later from the timer in
        // under(), when the builder's argument may be gone.
        return under(v, [v](QWidget* root) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 20);
            column->addWidget(deskWindowHeader(tr2(v, "Nouveau modèle", "New template")));
            // The header keeps the full width of the sheet, while the fields sit in a layout of
            // their own with 20 px on both sides.
            auto* body = new QVBoxLayout;
            body->setContentsMargins(20, 0, 20, 0);
            body->setSpacing(12);
            auto* name = new QLineEdit;
            name->setPlaceholderText(tr2(v, "Nom du modèle", "Template name"));
            body->addWidget(name);
            body->addWidget(new DeskSettingsGroup(
                {.children = {new DeskSettingsRow({.icon = QStringLiteral("account_balance_wallet"),
                                                   .title = tr2(v, "Portefeuille", "Wallet"),
                                                   .value = QStringLiteral("MVola"),
                                                   .onTap = [] {}}),
                              new DeskSettingsRow({.icon = QStringLiteral("category"),
                                                   .title = tr2(v, "Catégorie", "Category"),
                                                   .value = tr2(v, "Factures", "Bills"),
                                                   .onTap = [] {}})}}));
            body->addWidget(
                row({new DeskButton({.label = tr2(v, "Annuler", "Cancel"), .onPressed = [] {}}),
                     new DeskButton(
                         {.label = tr2(v, "Enregistrer", "Save"), .onPressed = [] {}, .primary = true})}));
            column->addLayout(body);
            // The content is built beforehand and the callback only hands it over. The check
            // expects a glass exactly 520 wide, so the window must be wide enough for the sheet to
            // reach its maximum.
            detach(showZelkSheet<QVariant>([content] { return content; }, root, {.maxWidth = 520}));
        });
    },
    [](QWidget* root, const ScreenshotVariant&) {
        const QList<ModalLayer*> layers = ModalLayer::openOn(root);
        // The count is asserted before front() is called, since front() on an empty list is
        // undefined.
        ASSERT_EQ(layers.size(), 1);
        // Here the layer itself is the sheet, so it is cast directly, while layerPanel() would
        // look at the panel inside a layer.
        auto* sheet = qobject_cast<ZelkSheet*>(layers.front());
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->glass()->isVisible());
        EXPECT_EQ(sheet->glass()->width(), 520);
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-calendar"),
    [](const ScreenshotVariant& v) {
        return under(v, [](QWidget* root) {
            // The choice is 18 March 2026 at 14:30, a Wednesday, and the headline shows the day
            // without the time. The bounds are 1 January and 25 March 2026.
            detach(showCalendarPickerDialog(
                root, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 18), QTime(14, 30)),
                QDateTime(QDate(2026, 3, 25), QTime(0, 0)), {}, QDate(2026, 3, 9)));
        });
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* dialog = layerPanel<CalendarPickerDialog>(root);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->headline(),
                  v.french ? QStringLiteral("Mer. 18 mars 2026") : QStringLiteral("Wed, March 18, 2026"));
        // The last allowed day is in the month on show, so there is no later month to move to and
        // the forward button has to be disabled.
        EXPECT_FALSE(dialog->forwardButton()->isEnabled());
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-calendar-period"),
    [](const ScreenshotVariant& v) {
        return under(v, [](QWidget* root) {
            // The period runs from 4 to 19 February 2026, well inside the bounds of 1 January 2025
            // and 31 December 2026. The headline joins its two ends with an arrow.
            detach(showCalendarRangePickerDialog(root, QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                                                 {QDate(2026, 2, 4), QDate(2026, 2, 19)},
                                                 QDateTime(QDate(2026, 12, 31), QTime(0, 0))));
        });
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* dialog = layerPanel<CalendarPickerDialog>(root);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->headline(), v.french ? QStringLiteral("4 févr. 2026  →  19 févr. 2026")
                                               : QStringLiteral("Feb 4, 2026  →  Feb 19, 2026"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-date-picker"),
    [](const ScreenshotVariant& v) {
        return under(v, [](QWidget* root) {
            // The dialog comes from a callback, and showAppDialog puts it in a layer over the
            // page, which is where layerPanel() finds it.
            detach(showAppDialog(
                [] {
                    return new CustomDatePickerDialog(
                        {QDate(1996, 8, 14), QDate(1926, 1, 1), QDate(2008, 1, 1), [](const QDate&) {}});
                },
                root));
        });
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* dialog = layerPanel<CustomDatePickerDialog>(root);
        ASSERT_NE(dialog, nullptr);
        // The year comes from the first date given, 14 August 1996, which lies between the 1926
        // and 2008 bounds.
        EXPECT_EQ(dialog->selectedYear(), 1996);
        EXPECT_EQ(dialog->size(), QSize(320, 400));
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-time-picker"),
    [](const ScreenshotVariant& v) {
        return under(v, [](QWidget* root) { detach(showAppTimePicker(root, QTime(7, 45))); });
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* dialog = layerPanel<TimePickerDialog>(root);
        ASSERT_NE(dialog, nullptr);
        // The hour is padded to two digits, so 7:45 reads "07:45", and the text is the same in
        // both languages.
        EXPECT_EQ(dialog->timeText(), QStringLiteral("07:45"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-photo-crop"),
    [](const ScreenshotVariant& v) {
        QWidget* root = templatesPage(v);
        // The screen is opened at once and not through under(). A QCoro task runs straight away up
        // to its first suspension, and the next line relies on that: last() needs the layer to be
        // in the list already.
        detach(PhotoCropScreen::open(root, samplePhoto()));
        auto* screen = qobject_cast<PhotoCropScreen*>(ModalLayer::openOn(root).last());
        // Decoding ends some time after the opening. Waiting here keeps the picture from being
        // taken before the photo is there, and the check can then expect the confirm button to be
        // enabled.
        EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->isDecoded(); }, 3000));
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = qobject_cast<PhotoCropScreen*>(ModalLayer::openOn(root).last());
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->confirmButton()->isEnabled());
        EXPECT_GT(screen->cropView()->width(), 300);
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-start-up-dialogs"),
    [](const ScreenshotVariant& v) {
        auto* root = new DesktopBackdrop;
        auto* layout = new QHBoxLayout(root);
        layout->setSpacing(40);
        // This stretch and the one after the loop share the spare width equally, which keeps the
        // two dialogs in the middle.
        layout->addStretch(1);
        // Shown here side by side inside one picture; in the app each is a window of its own.
        QList<QDialog*> dialogs{
            new UpdateRequiredDialog(tr2(v, "Cette version de Zelk n'est plus prise en charge.",
                                         "This version of Zelk is no longer supported."),
                                     QStringLiteral("https://apps.example.com/zelk")),
            new ConnectionRequiredDialog([] {})};
        for (QDialog* dialog : dialogs) {
            // With plain widget flags the dialogs are laid out and painted inside the root, so one
            // picture can hold both.
            dialog->setWindowFlags(Qt::Widget);
            layout->addWidget(dialog, 0, Qt::AlignVCenter);
        }
        layout->addStretch(1);
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* connection = root->findChild<ConnectionRequiredDialog*>();
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->titleLabel()->text(),
                  v.french ? QStringLiteral("Connexion requise") : QStringLiteral("Connection Required"));
        EXPECT_NE(root->findChild<UpdateRequiredDialog*>()->updateButton(), nullptr);
    });

ZELK_SCREENSHOT(
    QStringLiteral("kit-small-controls"),
    [](const ScreenshotVariant& v) {
        // The first code has spaces and small letters on purpose: the check expects it to come
        // back as "MG". "XX" belongs to no country and shows what the icon does with an unknown
        // code. A width of 32 gives a height of 24.
        auto* flags = row({new CountryFlagIcon(QStringLiteral(" mg "), 32),
                           new CountryFlagIcon(QStringLiteral("fr"), 28),
                           new CountryFlagIcon(QStringLiteral("XX"), 20)},
                          12);
        // Each call makes a new label, because a widget can have only one parent and the two
        // buttons need one each. Capturing by reference is enough here, as the calls are made
        // before the builder returns.
        const auto buttonText = [&] {
            auto* text = new QLabel(tr2(v, "Enregistrer", "Save"));
            text->setStyleSheet(
                QStringLiteral("color:white;font-size:15px;font-weight:600;background:transparent;"));
            return text;
        };
        auto* idle = new QPushButton;
        auto* idleLabel = new ButtonLoadingLabel(buttonText(), Qt::white);
        (new QHBoxLayout(idle))->addWidget(idleLabel, 0, Qt::AlignCenter);
        auto* busy = new QPushButton;
        auto* busyLabel = new ButtonLoadingLabel(buttonText(), Qt::white);
        // The only difference between the two buttons: same text, same colour and, from the loop
        // below, the same size, so the picture compares the idle and the loading state directly.
        busyLabel->setLoading(true);
        (new QHBoxLayout(busy))->addWidget(busyLabel, 0, Qt::AlignCenter);
        for (QPushButton* button : {idle, busy})
            button->setFixedSize(180, 48);
        auto* switcherBox = new QWidget;
        // The switcher is drawn in white, so it needs a coloured box behind it to be seen on the
        // page.
        switcherBox->setStyleSheet(QStringLiteral("background:#0A66C2;border-radius:12px;"));
        (new QHBoxLayout(switcherBox))->addWidget(new LanguageSwitcher(Qt::white));
        auto* form = new QWidget;
        auto* formColumn = new QVBoxLayout(form);
        for (const QString& hint :
             {tr2(v, "Prénom", "First name"), tr2(v, "Adresse e-mail", "Email address")}) {
            auto* field = new QLineEdit;
            field->setPlaceholderText(hint);
            formColumn->addWidget(field);
        }
        // The check expects the inner form to be exactly 480 wide, so the page must give this box
        // at least that much room. Its height is fixed by hand to leave place for the two fields.
        auto* formBox = new ResponsiveFormWidth(form, 480);
        formBox->setFixedHeight(140);
        auto* page = new DeskPage(
            {.title = tr2(v, "Petits contrôles", "Small controls"),
             .children = {
                 new DeskSection(tr2(v, "Montants", "Amounts")),
                 row({new AmountText(QStringLiteral("1 250 000 Ar"), {24, 700, DeskTextTone::accent}),
                      new AmountText(QStringLiteral("-35 000 Ar"), {16, 600, DeskTextTone::danger})},
                     24),
                 new DeskSection(tr2(v, "Drapeaux", "Flags"), nullptr, DeskSection::kLaterSpacing), flags,
                 new DeskSection(
                     tr2(v, "Boutons occupés, retour et langue", "Busy buttons, back and language"), nullptr,
                     DeskSection::kLaterSpacing),
                 row({idle, busy, new AppBackButton, switcherBox}, 16),
                 new DeskSection(tr2(v, "Formulaire borné à 480 px", "Form capped at 480 px"), nullptr,
                                 DeskSection::kLaterSpacing),
                 formBox}});
        return new GalleryNavigator(page);
    },
    [](QWidget* root, const ScreenshotVariant&) {
        const QList<CountryFlagIcon*> flags = root->findChildren<CountryFlagIcon*>();
        ASSERT_EQ(flags.size(), 3);
        // The flags are found in the order in which the row received them, so front() is the one
        // made from " mg ". The first amount is found the same way and is the large one.
        EXPECT_EQ(flags.front()->code(), QStringLiteral("MG"));
        EXPECT_EQ(flags.front()->size(), QSize(32, 24));
        EXPECT_EQ(root->findChildren<AmountText*>().front()->text(), QStringLiteral("1 250 000 Ar"));
        EXPECT_TRUE(root->findChild<AppBackButton*>()->isShown());
        EXPECT_EQ(root->findChild<ResponsiveFormWidth*>()->child()->width(), 480);
    });
