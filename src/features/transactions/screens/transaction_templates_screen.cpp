/*
 * Shows the user's transaction templates either as a library page or as a picker, the choice being
 * made once, in the constructor, by whether a selection callback was given. The template list
 * lives in a shared provider; a subscription calls render() when it changes, and render() reads
 * the provider again and passes the state on to the picker or to renderLibrary(). Types and
 * categories are loaded separately into the screen, and their arrival triggers another render.
 * Saving and deleting go through the provider's notifier and then tell the user. The coroutines
 * that use the screen after a wait check a QPointer first, since it may have closed.
 */
#include "features/transactions/screens/transaction_templates_screen.h"

#include "core/network/server_reachability.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/providers/transaction_template_providers.h"
#include "features/transactions/screens/widgets/create_template_sheet.h"
#include "features/transactions/screens/widgets/desktop_template_picker.h"
#include "features/transactions/services/template_notices.h"
#include "features/transactions/services/transaction_api_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/forget_push.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Picks the language at the moment of the call, so a render after a language switch gets the other
// wording.
QString templatesLoadError()
{
    return UiLanguage::isFrench() ? QStringLiteral("Impossible de charger les modèles.")
                                  : QStringLiteral("Unable to load templates.");
}

// Shared by the header row and the template rows; if the two differed, their flexed columns would
// no longer line up.
constexpr int kTrailingWidth = 40;

QString langCode()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

// A missing and an empty translation are treated alike: both fall back to the English entry. With
// no English entry either, the result is an empty string.
QString nameIn(const QMap<QString, QString>& names, const QString& code)
{
    const QString name = names.value(code);
    return name.isEmpty() ? names.value(QStringLiteral("en")) : name;
}

QString unknown()
{
    return UiLanguage::isFrench() ? QStringLiteral("Inconnu") : QStringLiteral("Unknown");
}

// Goes by the raw type id, not by resolveTypeKind(), so the colour is right even before the types
// have loaded. Ids 1 and 2 have their own colour and any other id gets the last one.
QColor typeColor(qint64 typeId)
{
    if (typeId == 1)
        return QColor(0xFFEF4444);
    if (typeId == 2)
        return QColor(0xFF22C55E);
    return QColor(0xFF3B82F6);
}

// The bookmark on a tile tinted with the type's colour.
class TemplateTile : public QWidget {
  public:
    explicit TemplateTile(const QColor& color) : m_color(color)
    {
        setFixedSize(28, 28);
        setProperty("tileColor", color);
        auto* glyph = new DeskGlyph(QStringLiteral("bookmark"), 16, DeskTextTone::text, 28, this);
        glyph->setColor(color);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_color;
        // The same colour serves twice: at full strength for the glyph and at 12 % opacity for the
        // rounded square behind it.
        tint.setAlphaF(0.12);
        DeskDecoration{tint, QColor(), 8}.paint(painter, QRectF(rect()));
    }

  private:
    QColor m_color;
};

// Not a lambda coroutine: the sheet that holds the callback may close while the save runs.
QCoro::Task<bool> saveThrough(QPointer<TransactionTemplatesScreen> screen, TransactionTemplate t)
{
    // The create sheet may call this after the screen has gone; nothing is sent then and the sheet
    // is told that the save failed.
    if (!screen)
        co_return false;
    // Past this wait the screen is not touched again, so it may close while the save runs and the
    // result still reaches the sheet.
    auto saving = screen->saveTemplate(std::move(t));
    const bool ok = co_await std::move(saving);
    co_return ok;
}

// Column titles of the library table. The flexes, the end-aligned fifth column (index 4) and the
// trailing width repeat those of the rows built in renderLibrary(); change them together. The
// empty trailing widget holds the place that the menu takes in a template row.
DeskRow* headerRow()
{
    QList<QWidget*> cells;
    for (const char* key : {"template", "type_2", "category_2", "used_2", "amount_2"})
        cells.append(new DeskLabel(UiLanguage::text(QString::fromLatin1(key)),
                                   DeskTextStyle(12, 500, DeskTextTone::muted)));
    auto* row = new DeskRow({.cells = cells,
                             .flexes = {5, 2, 3, 2, 3},
                             .endAligned = {4},
                             .trailing = new QWidget,
                             .trailingWidth = kTrailingWidth});
    row->setMinimumHeight(36);
    return row;
}
} // namespace

TransactionTemplatesScreen::TransactionTemplatesScreen(OnSelected onSelected,
                                                       std::optional<QString> templateType, QWidget* parent)
    : QWidget(parent), m_onSelected(std::move(onSelected)), m_templateType(std::move(templateType)),
      m_api(std::make_shared<TransactionApiService>())
{
    setObjectName(QStringLiteral("transactionTemplatesScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_onSelected) {
        // Picker mode: m_page, m_newButton and m_body stay null, so code that uses them must not
        // run here. The callbacks read m_types and m_categories when called, and so see metadata
        // that arrives after construction.
        m_picker = new DesktopTemplatePicker(
            {.passes =
                 [this](const TransactionTemplate& t) {
                     // Without a wanted type every template passes. Until the types are loaded
                     // resolveTypeKind() answers "expense" for any id, so a picker for "income"
                     // would match nothing; this is why render() also hands the picker the
                     // metadata loading flag.
                     return !m_templateType || resolveTypeKind(t.typeId) == *m_templateType;
                 },
             .categoryOf = [this](std::optional<qint64> id) -> std::optional<TransactionCategory> {
                 if (!id)
                     return std::nullopt;
                 for (const TransactionCategory& c : m_categories) {
                     if (c.id == *id)
                         return c;
                 }
                 return std::nullopt;
             },
             .pick =
                 [this](const TransactionTemplate& t) {
                     // The choice is handed over before the page is popped, so whoever waits for
                     // the sheet to close finds it already stored.
                     m_onSelected(t);
                     if (PageNavigator* navigator = PageNavigator::of(this))
                         navigator->pop();
                 },
             .retry =
                 [] {
                     startDetached(ProviderContainer::current()
                                       .notifier(transactionTemplateNotifierProvider)
                                       ->loadTemplates());
                 }});
        outer->addWidget(m_picker);
        // Focus given to the screen as a whole goes on to the picker.
        setFocusProxy(m_picker);
    } else {
        // The label and the press handler are left empty here because renderLibrary() sets both on
        // each pass, from the current language and loading state.
        m_newButton = new DeskButton(
            {.label = QString(), .icon = QStringLiteral("add"), .onPressed = {}, .primary = true});
        m_newButton->setObjectName(QStringLiteral("newTemplateButton"));
        m_page = new DeskPage({.actions = {m_newButton}});
        // The page and its button stay for the screen's life; renderLibrary() replaces just the
        // widget inside this holder.
        auto* holder = new QWidget;
        m_body = new QVBoxLayout(holder);
        m_body->setContentsMargins(0, 0, 0, 0);
        m_page->addChild(holder);
        outer->addWidget(m_page);
    }
    // The values passed by the provider are ignored: render() reads the current state itself, so
    // it can equally be called after a metadata load or a language change.
    m_subscription = ProviderContainer::current().listen(transactionTemplateNotifierProvider,
                                                         [this](const auto&, const auto&) { render(); });
    // Draws what the provider already holds, before either load has answered. This comes after the
    // mode's widgets are built, as render() dereferences them.
    render();
    startDetached(loadMetaData());
    // The zero timer puts the list load off until control is back in the event loop, when the
    // constructor has finished and the caller has had the chance to place the widget. The focus
    // request waits for the same reason.
    QTimer::singleShot(0, this, [self = QPointer<TransactionTemplatesScreen>(this)] {
        if (!self)
            return;
        auto notifier = ProviderContainer::current().notifier(transactionTemplateNotifierProvider);
        // The library passes an empty filter but still sets overrideFilter, whereas the retry
        // calls pass no options at all.
        startDetached(
            notifier->loadTemplates({.templateTypeFilter = self->m_templateType, .overrideFilter = true}));
        if (self->m_picker)
            self->m_picker->setFocus();
    });
}

TransactionTemplatesScreen::~TransactionTemplatesScreen() = default;

void TransactionTemplatesScreen::push()
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    if (!router)
        return;
    // Built without a callback, which selects library mode.
    PageBuilder builder = [](const RouteMatch&, Router&) -> QWidget* { return new TransactionTemplatesScreen(); };
    forgetPush(router->pushPage(QStringLiteral("transaction-templates"), std::move(builder)));
}

// Turns a type id into the kind used to filter templates. The transfer flag is tested before the
// names, so a transfer whose name mentions income is still "transfer". Names are compared in lower
// case and by part: a French "Revenus" becomes "revenus", contains "revenu" and gives "income".
// Whatever matches nothing is "expense".
QString TransactionTemplatesScreen::resolveTypeKind(qint64 typeId) const
{
    const TransactionType* type = nullptr;
    for (const TransactionType& t : m_types) {
        if (t.id == typeId) {
            type = &t;
            break;
        }
    }
    if (!type)
        return QStringLiteral("expense");
    if (type->isTransfer)
        return QStringLiteral("transfer");
    const QString en = type->value.value(QStringLiteral("en")).toLower();
    const QString fr = type->value.value(QStringLiteral("fr")).toLower();
    if (en.contains(u"income") || en.contains(u"revenue") || fr.contains(u"revenu"))
        return QStringLiteral("income");
    return QStringLiteral("expense");
}

// Loads the types, then the categories, and renders once at the end whether or not that worked. It
// runs detached from the constructor, so the screen can be destroyed at either wait.
QCoro::Task<void> TransactionTemplatesScreen::loadMetaData()
{
    QPointer<TransactionTemplatesScreen> self = this;
    // A reference of its own keeps the service alive through the waits even if the screen, which
    // holds the other one, is destroyed.
    const std::shared_ptr<TransactionApiService> api = m_api;
    std::optional<QList<TransactionType>> types;
    std::optional<QList<TransactionCategory>> categories;
    try {
        auto loadingTypes = api->getTransactionTypes();
        types = co_await std::move(loadingTypes);
        if (!self)
            co_return;
        auto loadingCategories = api->getTransactionCategories();
        categories = co_await std::move(loadingCategories);
    } catch (...) {
    }
    // Needed after the try block as well: the screen may have gone during the second wait, or
    // during a first wait that ended in an exception.
    if (!self)
        co_return;
    // Both lists are taken or neither. If the types arrive and the categories fail, the types are
    // dropped too and the earlier lists stay.
    if (types && categories) {
        m_types = *types;
        m_categories = *categories;
    }
    // Cleared after a failure as well; otherwise an empty library would keep its skeleton and the
    // button for a new template would stay without a handler. Types and categories that cannot be
    // found are then shown as unknown.
    m_metadataLoading = false;
    render();
}

QString TransactionTemplatesScreen::subtitleText() const
{
    // Visibility is asked relative to the page, so the text is reported even while the page itself
    // is not on screen. In picker mode there is no page and the result is empty.
    return m_page && m_page->subtitleLabel()->isVisibleTo(m_page) ? m_page->subtitleLabel()->text()
                                                                  : QString();
}

void TransactionTemplatesScreen::render()
{
    const AsyncValue<QList<TransactionTemplate>> state =
        ProviderContainer::current().read(transactionTemplateNotifierProvider);
    if (m_picker) {
        m_picker->setData(state, m_metadataLoading);
        return;
    }
    renderLibrary();
}

// Rebuilds the whole body from the provider's state and the metadata, keeping nothing from the
// previous pass. Must run in library mode only, since it uses m_page, m_newButton and m_body
// unchecked.
void TransactionTemplatesScreen::renderLibrary()
{
    const bool french = UiLanguage::isFrench();
    const QString code = langCode();
    const AsyncValue<QList<TransactionTemplate>> state =
        ProviderContainer::current().read(transactionTemplateNotifierProvider);
    m_page->setTitle(UiLanguage::text(QStringLiteral("transaction_templates")));
    m_newButton->setLabel(UiLanguage::text(QStringLiteral("new_template")));
    // While the metadata loads the button has no handler, because the create sheet takes its types
    // and categories as they are at opening.
    m_newButton->setOnPressed(m_metadataLoading ? std::function<void()>()
                                                : [this] { startDetached(openCreateSheet()); });
    QString subtitle;
    if (state.hasValue()) {
        // The plural starts at two in both languages: 0 gives "0 template", 1 gives "1 template"
        // and 2 gives "2 templates". Without a value the subtitle stays empty.
        const int n = int(state.value().size());
        const QString s = n >= 2 ? QStringLiteral("s") : QString();
        subtitle = french ? QStringLiteral("%1 modèle%2 · à charger depuis un formulaire d\u2019opération")
                                .arg(n)
                                .arg(s)
                          : QStringLiteral("%1 template%2 · load them from a transaction form").arg(n).arg(s);
    }
    m_page->setSubtitle(subtitle);

    // A render can be set off by a button inside the old body, so that body is deleted later, from
    // the event loop, and not under its own handler. Hiding it at once keeps it from showing
    // beside its replacement.
    if (m_bodyWidget) {
        m_bodyWidget->hide();
        m_bodyWidget->deleteLater();
    }
    // These pointers lead into the body that is about to be deleted; clearing them keeps the
    // accessors from handing out its widgets.
    m_bodyWidget = nullptr;
    m_empty = nullptr;
    m_rows.clear();

    const QList<TransactionTemplate> list = state.hasValue() ? state.value() : QList<TransactionTemplate>();
    // The order of the cases matters: an error hides any list the state still holds, and a load in
    // progress shows the skeleton even over existing templates.
    if (state.hasError()) {
        m_content = Content::error;
        auto* retry = new DeskButton(
            {.label = UiLanguage::text(QStringLiteral("retry")), .icon = QString(), .onPressed = [] {
                 startDetached(ProviderContainer::current()
                                   .notifier(transactionTemplateNotifierProvider)
                                   ->loadTemplates());
             }});
        retry->setObjectName(QStringLiteral("templatesRetry"));
        // Registers the same reload as the button for when the server can be reached again. The
        // button is passed along as it exists just as long as the error panel does.
        ServerReachability::whenBackOnline(retry, [] {
            startDetached(
                ProviderContainer::current().notifier(transactionTemplateNotifierProvider)->loadTemplates());
        });
        m_empty = new DeskEmpty(
            {.icon = QStringLiteral("cloud_off"), .title = templatesLoadError(), .action = retry});
        // Metadata still loading holds back only an empty list. If templates are already there,
        // the table is shown at once with unknown type and category names, which the render after
        // loadMetaData() fills in.
        m_bodyWidget = m_empty;
    } else if (state.isLoading() || (m_metadataLoading && list.isEmpty())) {
        m_content = Content::placeholder;
        m_bodyWidget = new DeskSkeletonRows(5, true, true);
    } else if (list.isEmpty()) {
        m_content = Content::empty;
        auto* create = new DeskButton({.label = UiLanguage::text(QStringLiteral("create_a_template")),
                                       .icon = QStringLiteral("add"),
                                       .onPressed = [this] { startDetached(openCreateSheet()); },
                                       .primary = true});
        create->setObjectName(QStringLiteral("createTemplateButton"));
        m_empty = new DeskEmpty({.icon = QStringLiteral("bookmark_border"),
                                 .title = UiLanguage::text(QStringLiteral("no_templates")),
                                 .hint = UiLanguage::text(QStringLiteral("no_templates_hint")),
                                 .action = create});
        m_bodyWidget = m_empty;
    } else {
        m_content = Content::table;
        auto* panel = new GlassPanel(16);
        auto* inner = new QWidget;
        auto* rows = new QVBoxLayout(inner);
        rows->setContentsMargins(0, 0, 0, 4);
        rows->setSpacing(0);
        rows->addWidget(headerRow());
        rows->addWidget(new Hairline);
        // Each pass builds one row, its cells in the order of headerRow(): template, type,
        // category, use count, amount.
        for (int i = 0; i < list.size(); ++i) {
            const TransactionTemplate t = list[i];
            auto* templateCell = new QWidget;
            auto* cellRow = new QHBoxLayout(templateCell);
            cellRow->setContentsMargins(0, 0, 0, 0);
            cellRow->setSpacing(10);
            cellRow->addWidget(new TemplateTile(typeColor(t.typeId)));
            auto* name = new DeskCellText(
                {.text = t.name,
                 .secondary = t.description && !t.description->isEmpty() ? *t.description : QString()});
            name->setObjectName(QStringLiteral("templateName"));
            cellRow->addWidget(name, 1);

            // Stays in place when no loaded type has this id. The table thus says that the type is
            // unknown, while resolveTypeKind() would answer "expense" for the same id.
            QString type = unknown();
            for (const TransactionType& candidate : m_types) {
                if (candidate.id == t.typeId) {
                    type = nameIn(candidate.value, code);
                    break;
                }
            }
            // Two cases are kept apart: a dash for a template without a category, and the unknown
            // text for a category id that is not in the loaded list.
            QString category = QStringLiteral("\u2014");
            if (t.categorieId) {
                category = unknown();
                for (const TransactionCategory& candidate : m_categories) {
                    if (candidate.id == *t.categorieId) {
                        category = candidate.getName(code);
                        break;
                    }
                }
            }
            // A count of 3 reads "3" followed by the translated word for times; a count of 0 is
            // replaced by the word for never.
            const QString used = t.usageCount != 0 ? QString::number(t.usageCount) + u' ' +
                                                         UiLanguage::text(QStringLiteral("times"))
                                                   : UiLanguage::text(QStringLiteral("never"));
            QString amount = UiLanguage::text(QStringLiteral("varies"));
            // The test is for presence, not for value, so a stored amount of zero is shown as an
            // amount and not as varying. The currency is added only when it is set and not empty.
            if (t.montant) {
                amount = formatZelkAmount(t.devise, *t.montant);
                if (t.devise && !t.devise->isEmpty())
                    amount += u' ' + *t.devise;
            }
            // The menu action runs long after this loop, so it takes its own copy of the id and
            // not a reference to the loop's template.
            const QString id = t.id;
            auto* menu = new DeskMenu({{.label = UiLanguage::text(QStringLiteral("delete_2")),
                                        .onTap = [this, id] { startDetached(deleteTemplate(id)); },
                                        .danger = true}});
            auto* row =
                new DeskRow({.cells = {templateCell, new DeskCellText({.text = type, .muted = true}),
                                       new DeskCellText({.text = category, .muted = true}),
                                       new DeskCellText({.text = used, .muted = true}),
                                       new DeskCellText({.text = amount, .strong = true, .alignEnd = true})},
                             .flexes = {5, 2, 3, 2, 3},
                             .endAligned = {4},
                             .trailing = menu,
                             .trailingWidth = kTrailingWidth});
            row->setObjectName(QStringLiteral("templateRow"));
            // The separator goes before each row but the first, which already has the header's
            // line above it, and none follows the last row.
            if (i > 0)
                rows->addWidget(new Hairline(Qt::Horizontal, 16));
            rows->addWidget(row);
            m_rows.append(row);
        }
        panel->setChild(inner);
        m_bodyWidget = panel;
    }
    m_body->addWidget(m_bodyWidget);
}

// Opens the sheet and waits for it to close. The sheet's own result is not used: saving happens
// through the callback in the spec while the sheet is still open.
QCoro::Task<void> TransactionTemplatesScreen::openCreateSheet()
{
    // Repeats the button's condition because the method is public and can be called without the
    // button.
    if (m_metadataLoading)
        co_return;
    QPointer<TransactionTemplatesScreen> self = this;
    // The lists are copied into the spec, and the callbacks hold a QPointer instead of the bare
    // screen, so the sheet can outlast the screen. The kind then falls back to "expense" and a
    // save reports failure.
    CreateTemplateSheet::Spec spec{
        .types = m_types,
        .categories = m_categories,
        .kindOf =
            [self](qint64 typeId) {
                return self ? self->resolveTypeKind(typeId) : QStringLiteral("expense");
            },
        .save = [self](TransactionTemplate t) { return saveThrough(self, std::move(t)); }};
    std::function<QWidget*()> builder = [spec] { return new CreateTemplateSheet(spec); };
    auto showing = showZelkSheet<bool>(std::move(builder), this);
    co_await std::move(showing);
}

// The result is returned after the notice has been awaited, so the sheet learns of it at that
// point. If the screen closed during the save, the notice is skipped but the true result is still
// returned.
QCoro::Task<bool> TransactionTemplatesScreen::saveTemplate(TransactionTemplate t)
{
    QPointer<TransactionTemplatesScreen> self = this;
    auto notifier = ProviderContainer::current().notifier(transactionTemplateNotifierProvider);
    auto saving = notifier->saveTemplate(std::move(t));
    const bool ok = co_await std::move(saving);
    if (self) {
        auto telling =
            notify(ok, ok ? QStringLiteral("template_saved") : QStringLiteral("template_save_error"));
        co_await std::move(telling);
    }
    co_return ok;
}

QCoro::Task<void> TransactionTemplatesScreen::deleteTemplate(QString id)
{
    // One delete at a time: a confirmation given while one runs sends nothing.
    if (m_deleting)
        co_return;
    QPointer<TransactionTemplatesScreen> self = this;
    // Named: a temporary inside co_await is destroyed twice by this compiler.
    const ConfirmDialog::Spec question{.title = QStringLiteral("Confirm Delete"),
                                       .message = UiLanguage::text(QStringLiteral("confirm_delete_template")),
                                       .cancel = UiLanguage::text(QStringLiteral("cancel")),
                                       .confirm = UiLanguage::text(QStringLiteral("delete"))};
    auto asking = showConfirmDialog(this, question);
    const bool confirmed = co_await std::move(asking);
    // The flag is tested again because two dialogs can both get past the first test while nothing
    // is being deleted. If the first is confirmed, m_deleting is true, and confirming the second
    // while that request runs ends here.
    if (!self || !confirmed || m_deleting)
        co_return;
    // Set with no wait between the test above and this line, so no other call on this thread can
    // slip in between.
    m_deleting = true;
    auto notifier = ProviderContainer::current().notifier(transactionTemplateNotifierProvider);
    auto deleting = notifier->deleteTemplate(id);
    const bool ok = co_await std::move(deleting);
    if (!self)
        co_return;
    // Cleared before the notice is awaited, so another delete can start while the message is still
    // showing.
    m_deleting = false;
    auto telling =
        notify(ok, ok ? QStringLiteral("template_deleted") : QStringLiteral("template_delete_error"));
    co_await std::move(telling);
}

// Uses no member of the screen, so the screen may close while the message is up. The message is
// translated from its key here, and the shared pointer keeps the notice service alive through the
// wait.
QCoro::Task<void> TransactionTemplatesScreen::notify(bool success, QString messageKey)
{
    const QString message = UiLanguage::text(messageKey);
    const std::shared_ptr<TemplateNotices> notices = TemplateNotices::current();
    const QString title = success ? QStringLiteral("Success") : QStringLiteral("Error");
    auto showing = success ? notices->showTemplateSuccessNotification(message, title)
                           : notices->showTemplateErrorNotification(message, title);
    co_await std::move(showing);
}

void TransactionTemplatesScreen::changeEvent(QEvent* event)
{
    // The texts are fixed into the widgets when they are built, so a new language needs a full
    // render. In picker mode this passes the same data to the picker again.
    if (event->type() == QEvent::LanguageChange)
        render();
    QWidget::changeEvent(event);
}

QCoro::Task<std::optional<TransactionTemplate>> pickTransactionTemplate(QWidget* context,
                                                                        QString templateType)
{
    // The slot is shared by this coroutine, the sheet's builder and the screen's callback, so it
    // stays valid whichever of them ends first. It stays empty unless a template is picked.
    auto slot = std::make_shared<std::optional<TransactionTemplate>>();
    std::function<QWidget*()> builder = [slot, templateType] {
        // Passing a callback is what turns the screen into a picker; the type then limits both the
        // load and the templates shown.
        return new TransactionTemplatesScreen([slot](const TransactionTemplate& t) { *slot = t; },
                                              templateType);
    };
    const ZelkSheetConstraints constraints{.maxWidth = 520, .maxHeight = 9999};
    auto showing = showZelkSheet(std::move(builder), context, constraints);
    co_await std::move(showing);
    // Read after the sheet has closed; a pick fills the slot before popping the page, so the
    // choice is there by now.
    const std::optional<TransactionTemplate> chosen = *slot;
    co_return chosen;
}
