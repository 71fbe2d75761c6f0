/*
 * Lists the transaction categories of the selected type, the user's own apart from the global
 * ones, and lets the user create, rename and give or remove the photo of their own. Loads, saves
 * and photo changes are coroutines that write to the members and then call render(), which
 * rebuilds the content below the header. A save goes from the dialog to the API, then to the photo
 * step, then to a refresh of the shared providers and a reload of the list. Each of these
 * coroutines can outlast the page, so a QPointer is tested before the page is used after a wait.
 */
#include "features/profile/screens/manage_transaction_categories_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/network/http_error.h"
#include "core/platform/crash_hooks.h"
#include "core/utils/app_error_mapper.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/services/category_photo_service.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_grid.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_section.h"
#include "ui/kit/desk_segmented.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_tile.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The dark veil and white ring over a category's icon while its photo is sent.
class PhotoBusyVeil : public QWidget {
  public:
    // With a fraction the veil draws a fixed arc, and a new fraction arrives as a new veil when
    // render() rebuilds the tile. Without one it runs its own timer and spins.
    PhotoBusyVeil(std::optional<double> progress, QWidget* parent) : QWidget(parent), m_progress(progress)
    {
        setObjectName(QStringLiteral("photoBusyVeil"));
        setFixedSize(32, 32);
        // Lets clicks through to the tile below, which the veil would otherwise block over the
        // icon.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!progress)
            startTimer(40);
    }

  protected:
    void timerEvent(QTimerEvent*) override
    {
        // Twelve degrees every 40 ms makes 30 steps for a full turn, so about 1.2 seconds.
        m_spin = (m_spin + 12) % 360;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 120));
        p.drawRoundedRect(rect(), 8, 8);
        QPen pen(Qt::white, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Eight pixels in from each side leaves a ring 16 pixels across in the middle of the
        // 32-pixel veil.
        const QRectF ring = QRectF(rect()).adjusted(8, 8, -8, -8);
        // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 90 * 16, the top, and the negative span runs clockwise: progress 0.25
        // gives -1440, a quarter turn. Clamping keeps a fraction outside 0 to 1 from drawing past
        // a full ring.
        if (m_progress)
            p.drawArc(ring, 90 * 16, -int(360 * 16 * std::clamp(*m_progress, 0.0, 1.0)));
        else
            p.drawArc(ring, -m_spin * 16, 270 * 16);
    }

  private:
    std::optional<double> m_progress;
    int m_spin = 0;
};
} // namespace

// The segmented control, the New button, the page and the content layout must exist before
// render(), which uses all but the first without a null check. The zero counts in the subtitle
// last only until that call.
ManageTransactionCategoriesScreen::ManageTransactionCategoriesScreen(QWidget* parent)
    : QWidget(parent), m_content(new QWidget), m_contentLayout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("manageCategoriesScreen"));
    m_segmented =
        new DeskSegmented({{QStringLiteral("expense"), text(QStringLiteral("expenses"))},
                           {QStringLiteral("income"), text(QStringLiteral("income"))}},
                          m_type, [this](const QVariant& value) { setSelectedType(value.toString()); });
    m_new = new DeskButton({.label = text(QStringLiteral("new_category")),
                            .icon = QStringLiteral("add"),
                            .onPressed = [this] { startDetached(showCategoryDialog()); },
                            .primary = true});
    m_new->setObjectName(QStringLiteral("newCategoryButton"));
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_page = new DeskPage({.title = text(QStringLiteral("manage_categories")),
                           .subtitle = countsText(isFrench(), 0, 0),
                           .actions = {m_segmented, m_new},
                           .children = {m_content},
                           .maxWidth = 1100});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // Gives the page its content before the request starts; loadCategories() renders again when
    // its answer is in.
    render();
    startDetached(loadCategories());
}

ManageTransactionCategoriesScreen::~ManageTransactionCategoriesScreen() = default;

bool ManageTransactionCategoriesScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString ManageTransactionCategoriesScreen::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

// In French the plural "s" is added from two upwards, so 0 and 1 keep "personnelle" and 2 gives
// "personnelles"; each count is judged by itself. The English words do not change with the number.
QString ManageTransactionCategoriesScreen::countsText(bool french, int custom, int global)
{
    if (french)
        return QStringLiteral("%1 personnelle%2 · %3 proposée%4 par Zelk")
            .arg(custom)
            .arg(custom > 1 ? QStringLiteral("s") : QString())
            .arg(global)
            .arg(global > 1 ? QStringLiteral("s") : QString());
    return QStringLiteral("%1 custom · %2 from Zelk").arg(custom).arg(global);
}

// Needs a non-null error, because it is rethrown to find its type. For an upload, status 400 or
// 413 gets a message about the accepted formats and size. Other errors, and those of a removal, go
// to the mapper with a fallback sentence that fits the action.
QString ManageTransactionCategoriesScreen::photoErrorMessage(const std::exception_ptr& error, bool french,
                                                             bool upload)
{
    if (upload) {
        try {
            std::rethrow_exception(error);
        } catch (const HttpError& http) {
            const std::optional<int> status = http.statusCode();
            if (status == 400 || status == 413)
                return zelkText(french, QStringLiteral("photo_rejected_jpg_png_or_webp_up_to_3_mb"));
        } catch (...) {
        }
    }
    const ErrorFallback fallback =
        upload ? ErrorFallback{.en = QStringLiteral("Unable to upload the photo. Try again."),
                               .fr = QStringLiteral("Impossible d'envoyer la photo. Réessayez.")}
               : ErrorFallback{.en = QStringLiteral("Unable to remove the photo. Try again."),
                               .fr = QStringLiteral("Impossible de retirer la photo. Réessayez.")};
    return AppErrorMapper::toUserMessage(error, french ? QStringLiteral("fr") : QStringLiteral("en"),
                                         fallback);
}

void ManageTransactionCategoriesScreen::setSelectedType(const QString& type)
{
    if (type == m_type)
        return;
    // Set before the other two calls: loadCategories() reads m_type for its filter, and a change
    // reported back by the control with this same value would end at the check above.
    m_type = type;
    m_segmented->setValue(type);
    startDetached(loadCategories(true));
}

QCoro::Task<void> ManageTransactionCategoriesScreen::loadCategories(bool showStructureLoading)
{
    QPointer<ManageTransactionCategoriesScreen> guard(this);
    // Only the newest load may fill the list, so that it always belongs to the selected type.
    const quint64 ticket = ++m_loadTicket;
    const QString type = m_type;
    const std::optional<QString> typeFilter = type;
    // With the flag set, a skeleton takes the place of the tiles during the wait. Otherwise the
    // present list stays visible until the answer.
    if (showStructureLoading) {
        m_structureLoading = true;
        render();
    }
    const QString code = isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
    try {
        TransactionApiService api;
        const QList<TransactionCategory> loaded = co_await api.getTransactionCategories(typeFilter);
        // If load 4 is waiting when the user switches type, the switch starts load 5. The answer
        // to load 4 then finds 4 != 5 and is dropped, and so is its error message. A failed load
        // leaves the former list in place.
        if (guard && ticket == m_loadTicket)
            m_categories = loaded;
    } catch (const std::exception& error) {
        if (guard && ticket == m_loadTicket)
            ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(error, code));
    }
    // The guard comes first because m_loadTicket is a member and cannot be read once the page is
    // gone.
    if (!guard || ticket != m_loadTicket)
        co_return;
    if (showStructureLoading)
        m_structureLoading = false;
    render();
}

// Without a category the dialog creates one; with a category it edits that one. The name is saved
// first and the photo after it, since the photo calls need the id of the saved category.
QCoro::Task<void>
ManageTransactionCategoriesScreen::showCategoryDialog(std::optional<TransactionCategory> category)
{
    QPointer<ManageTransactionCategoriesScreen> guard(this);
    // Shared between the dialog, which is given it to fill in, and this coroutine, which reads it
    // after the sheet has closed and the dialog may be gone.
    auto choice = std::make_shared<CategoryDialogChoice>();
    // Kept from the moment of opening, so a new category gets the type the dialog was opened for.
    const QString type = m_type;
    std::function<QWidget*()> builder = [category, type, choice] {
        return new CategoryDialog(category, type, choice);
    };
    const std::optional<bool> answer =
        co_await showZelkSheet<bool>(std::move(builder), this, {.maxWidth = 460});
    // A sheet closed without an answer counts as a refusal.
    if (!guard || !answer.value_or(false))
        co_return;
    const bool fr = isFrench();
    const QString name = choice->name.trimmed();
    if (name.isEmpty()) {
        ZelkSnackBar::show(this, text(QStringLiteral("category_name_required")));
        co_return;
    }
    // Tiles can still open the dialog while a save runs, so the rule of one save at a time is kept
    // here and not only by the New button's empty handler.
    if (m_saving)
        co_return;
    m_saving = true;
    render();
    const QString code = fr ? QStringLiteral("fr") : QStringLiteral("en");
    TransactionCategory saved;
    try {
        // The service of this call, not the page's: the page may close before the answer.
        TransactionApiService api;
        // Not a conditional expression: GCC 12 runs the wrong branch's co_await in one.
        if (category)
            saved = co_await api.updateCustomCategory(category->id, name);
        else
            saved = co_await api.createCustomCategory(name, type);
    } catch (const std::exception& error) {
        // The save failed, so there is no saved category to attach a photo to: the page is
        // unlocked and the photo step is skipped.
        if (guard) {
            m_saving = false;
            render();
            ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(error, code));
        }
        co_return;
    }
    // Judged by the category as it was when the dialog opened. For a new one this is false, so no
    // removal is sent for it.
    const bool hadPhoto = category && categoryPhotoUrlFor(category).has_value();
    // A newly chosen photo wins over the wish to remove the old one, as an upload is tried first
    // and the removal only in its absence.
    if (choice->photo)
        co_await applyPhotoChange(guard, saved, fr, choice->photo);
    else if (choice->removePhoto && hadPhoto) {
        // An empty optional is how applyPhotoChange() is told to remove the photo.
        const std::optional<CroppedPhoto> removal;
        co_await applyPhotoChange(guard, saved, fr, removal);
    }
    // Comes after the photo step so that the lists are read again with its result, and before the
    // guard so that it happens even when the page was closed. A failed photo lands here as well,
    // because applyPhotoChange() lets no exception of the request out.
    refreshCategoryProviders();
    if (!guard)
        co_return;
    // Reloads without the skeleton, so the tiles stay in view. Saving remains blocked until the
    // reload is over.
    co_await loadCategories(false);
    if (guard) {
        m_saving = false;
        render();
    }
}

void ManageTransactionCategoriesScreen::showPhotoChange(const TransactionCategory& saved, bool upload)
{
    m_photoBusyId = saved.id;
    // An upload starts as a ring at 0.0. A removal reports no fraction, and the empty value makes
    // the veil spin.
    m_photoProgress = upload ? std::optional<double>(0.0) : std::nullopt;
    // A category that is already listed is not added twice. An entry added here is provisional:
    // the reload after the save replaces the whole list.
    bool known = false;
    for (const TransactionCategory& category : std::as_const(m_categories))
        known = known || category.id == saved.id;
    // A new category shows at once, with its progress.
    if (!known && saved.type == m_type)
        m_categories.append(saved);
    render();
}

// Works through the guarded pointer and not through this, because the page may close during the
// request. The category and the photo are taken by value, so the coroutine holds its own copies
// across the wait.
QCoro::Task<void>
ManageTransactionCategoriesScreen::applyPhotoChange(QPointer<ManageTransactionCategoriesScreen> screen,
                                                    TransactionCategory saved, bool french,
                                                    std::optional<CroppedPhoto> photo)
{
    const bool upload = photo.has_value();
    if (screen)
        screen->showPhotoChange(saved, upload);
    const auto service = ProviderContainer::current().read(categoryPhotoServiceProvider);
    try {
        if (upload) {
            // Each report stores the fraction and renders, which puts a veil with the longer arc
            // on the tile. After the page has closed, reports are ignored while the upload goes
            // on.
            std::function<void(double)> onProgress = [screen](double fraction) {
                if (screen) {
                    screen->m_photoProgress = fraction;
                    screen->render();
                }
            };
            const QString extension = photo->isPng ? QStringLiteral("png") : QStringLiteral("jpg");
            const QByteArray bytes = photo->bytes;
            co_await service->uploadPhotoBytes(saved.id, bytes, extension, std::move(onProgress));
        } else {
            co_await service->removePhoto(saved.id);
        }
    } catch (...) {
        // The category itself is stored by now, so the message says that first and then gives the
        // reason the photo failed. The error ends here, and the caller goes on to refresh the
        // lists.
        if (screen)
            ZelkSnackBar::show(screen, (french ? QStringLiteral("Catégorie enregistrée. ")
                                               : QStringLiteral("Category saved. ")) +
                                           photoErrorMessage(std::current_exception(), french, upload));
    }
    // Runs after success and failure alike, so the veil does not stay on the tile.
    if (screen) {
        screen->m_photoBusyId.reset();
        screen->m_photoProgress.reset();
        screen->render();
    }
}

void ManageTransactionCategoriesScreen::refreshCategoryProviders()
{
    ProviderContainer& c = ProviderContainer::current();
    c.invalidate(transactionCategoriesProvider);
    c.invalidate(expenseCategoriesProvider);
    c.invalidate(incomeCategoriesProvider);
}

// Finds a tile by the object name buildTile() gives it, for example "category-12", and returns
// null when that category has no tile. render() builds new tiles, so the pointer should not be
// kept across it.
QWidget* ManageTransactionCategoriesScreen::tile(qint64 id) const
{
    return m_content->findChild<QWidget*>(QStringLiteral("category-%1").arg(id));
}

QWidget* ManageTransactionCategoriesScreen::buildTile(const TransactionCategory& category)
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new CategoryIcon({.visual = categoryVisualFor(category), .size = 32, .radius = 8});
    row->addWidget(icon);
    // An empty m_photoBusyId equals no id, so the veil appears only on the category whose photo is
    // being changed.
    if (m_photoBusyId == category.id) {
        // The icon is the veil's parent, so the two move and are deleted together. The veil's
        // fixed size and corner radius match the 32 and 8 given to the icon.
        auto* veil = new PhotoBusyVeil(m_photoProgress, icon);
        veil->move(0, 0);
        veil->raise();
    }
    auto* name = new DeskLabel(category.getName(isFrench() ? QStringLiteral("fr") : QStringLiteral("en")),
                               DeskTextStyle(14, 500));
    name->setObjectName(QStringLiteral("categoryName"));
    row->addWidget(name, 1);
    row->addWidget(new DeskGlyph(category.isGlobal ? QStringLiteral("lock") : QStringLiteral("edit"), 16,
                                 DeskTextTone::muted));
    // Left empty for a global category, which makes its tile read-only, in line with the lock
    // glyph.
    std::function<void()> onTap;
    if (!category.isGlobal)
        onTap = [this, category] { startDetached(showCategoryDialog(category)); };
    auto* tile = new DeskTile(body, onTap);
    tile->setObjectName(QStringLiteral("category-%1").arg(category.id));
    return tile;
}

// Splits the list into the user's own and the global categories, keeping their order, updates the
// counts and rebuilds the content. Tiles hold no state of their own; what must survive a render
// belongs in the members.
void ManageTransactionCategoriesScreen::render()
{
    // An empty handler switches the New button off while a save is running.
    m_new->setOnPressed(m_saving ? std::function<void()>() : [this] { startDetached(showCategoryDialog()); });
    QList<TransactionCategory> custom;
    QList<TransactionCategory> global;
    for (const TransactionCategory& category : std::as_const(m_categories))
        (category.isGlobal ? global : custom).append(category);
    m_page->setSubtitle(countsText(isFrench(), int(custom.size()), int(global.size())));

    // Cleared before the skeleton check, so neither old tiles nor an old skeleton are left beside
    // the new content.
    clearLayout(m_contentLayout);
    if (m_structureLoading) {
        m_contentLayout->addWidget(new DeskSkeletonGrid(8, true));
        return;
    }
    m_contentLayout->addWidget(new DeskSection(text(QStringLiteral("your_categories"))));
    // Only the user's own section has an empty state, with a button that opens the same dialog as
    // New. The global section below is built even when it has no tiles.
    if (custom.isEmpty()) {
        auto* create = new DeskButton({.label = text(QStringLiteral("create_a_category")),
                                       .onPressed = [this] { startDetached(showCategoryDialog()); },
                                       .primary = true});
        create->setObjectName(QStringLiteral("createCategoryButton"));
        auto* empty =
            new DeskEmpty({.icon = QStringLiteral("category"),
                           .title = text(QStringLiteral("no_custom_categories")),
                           .hint = text(QStringLiteral("create_your_own_with_a_photo_if_you_like_to")),
                           .action = create});
        empty->setObjectName(QStringLiteral("noCustomCategories"));
        m_contentLayout->addWidget(empty);
    } else {
        auto* grid = new DeskGrid({}, 240, 4);
        grid->setObjectName(QStringLiteral("customGrid"));
        for (const TransactionCategory& category : custom)
            grid->addTile(buildTile(category));
        m_contentLayout->addWidget(grid);
    }
    auto* readOnly =
        new DeskLabel(text(QStringLiteral("read_only")), DeskTextStyle(12, 400, DeskTextTone::muted));
    m_contentLayout->addWidget(
        new DeskSection(text(QStringLiteral("zelk_categories")), readOnly, DeskSection::kLaterSpacing));
    auto* grid = new DeskGrid({}, 240, 4);
    grid->setObjectName(QStringLiteral("globalGrid"));
    for (const TransactionCategory& category : global)
        grid->addTile(buildTile(category));
    m_contentLayout->addWidget(grid);
}
