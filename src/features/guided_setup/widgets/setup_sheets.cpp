/*
 * Builds four sheets and turns each into an awaitable answer. A show function passes a builder to
 * showZelkSheet and awaits the result; the sheet's content supplies it by popping its navigator
 * through `closeWith`. The popped value must fit the type the show function asks for: a string for
 * the type name and the currency, an index for the category, three strings for the wallet edit.
 * The edit sheet opens the currency sheet itself and keeps the choice until it is saved.
 */
#include "features/guided_setup/widgets/setup_sheets.h"

#include "core/localization/app_language.h"
#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/guided_setup/setup_catalog.h"
#include "features/guided_setup/utils/setup_amounts.h"
#include "features/guided_setup/widgets/category_logo.h"
#include "features/guided_setup/widgets/devise_chip.h"
#include "features/guided_setup/widgets/setup_primary_button.h"
#include "features/guided_setup/widgets/setup_search_field.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr qreal kSheetWidth = 460;

QString languageCode()
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

QString text(const char* key)
{
    // The flag is true for each code but `en`, so the choice is between two texts only.
    return zelkText(languageCode() != u"en", QString::fromLatin1(key));
}

// Ends the sheet that holds `content`, with `value` as its answer. Without a navigator around the
// content nothing closes and the value is dropped.
void closeWith(QWidget* content, const QVariant& value)
{
    if (PageNavigator* navigator = PageNavigator::of(content))
        navigator->pop(value);
}

// Returned without a parent: the layout of the `fieldBox` it is put in takes it over. That box
// draws the background, so the edit shows none of its own.
QLineEdit* bareEdit(qreal fontSize, int weight = 500)
{
    auto* edit = new QLineEdit;
    edit->setFont(AppFonts::text(fontSize, weight));
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    return edit;
}

// A filled field box around an edit, with an optional glyph before it.
SetupSurface* fieldBox(QLineEdit* edit, const QString& glyph = {}, int height = 52)
{
    auto* box = new SetupSurface(14, SetupSurface::field);
    box->setFixedHeight(height);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    if (!glyph.isEmpty())
        row->addWidget(new DeskGlyph(glyph, 20, DeskTextTone::muted));
    row->addWidget(edit, 1);
    return box;
}

// The common frame: the title over the content.
class SheetFrame : public QWidget {
  public:
    // `body` comes in without a parent; adding it to the column makes this frame the parent of the
    // widgets it holds.
    SheetFrame(const QString& title, QLayout* body)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(22, 20, 22, 22);
        column->setSpacing(14);
        column->addWidget(new DeskLabel(title, DeskTextStyle(18, 800)));
        column->addLayout(body);
    }
};

// A tappable row of a list sheet.
SetupSurface* listRow(QWidget* leading, const QString& label, bool accent, std::function<void()> onTap,
                      const QString& trailingGlyph = {})
{
    auto* row = new SetupSurface(12, [](const SetupColors&) { return SetupSurface::Look{}; });
    row->setObjectName(QStringLiteral("setupSheetRow"));
    row->setMinimumHeight(48);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(12);
    // The currency rows pass no leading widget, so their label starts right at the margin.
    if (leading)
        line->addWidget(leading);
    auto* name = new DeskLabel(
        label, DeskTextStyle(15, accent ? 800 : 600, accent ? DeskTextTone::accent : DeskTextTone::text));
    name->setObjectName(QStringLiteral("setupSheetRowLabel"));
    line->addWidget(name, 1);
    if (!trailingGlyph.isEmpty())
        line->addWidget(new DeskGlyph(trailingGlyph, 22, DeskTextTone::accent));
    row->setOnTap(std::move(onTap));
    return row;
}

// Asks for the name of a custom type. The button has a callback only while the name is valid;
// Enter doesn't pass through the button, so it checks `valid` itself.
class CustomTypeSheet : public QWidget {
  public:
    explicit CustomTypeSheet(const QString& initialText)
    {
        setObjectName(QStringLiteral("customTypeSheet"));
        auto* body = new QVBoxLayout;
        body->setSpacing(14);
        auto* explanation = new DeskLabel(text("the_name_of_your_bank_card_or_service_it_s_a"),
                                          DeskTextStyle(13, 400, DeskTextTone::muted, {}, 0, 1.4));
        explanation->setWrap(true);
        body->addWidget(explanation);
        m_edit = bareEdit(15);
        // The limit also cuts a longer `initialText`. It counts outer spaces, which `submit` trims
        // afterwards.
        m_edit->setMaxLength(40);
        m_edit->setPlaceholderText(text("e_g_bimpli_bank_x_wave"));
        m_edit->setText(initialText);
        body->addWidget(fieldBox(m_edit, QStringLiteral("account_balance")));
        m_add = new SetupPrimaryButton(QSize(0, 52), 16, 14);
        m_add->setFont(AppFonts::text(16, 700));
        body->addWidget(m_add);
        auto* frame = new SheetFrame(text("add_a_type"), body);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(frame);
        QObject::connect(m_edit, &QLineEdit::textChanged, this, [this] { refresh(); });
        QObject::connect(m_edit, &QLineEdit::returnPressed, this, [this] {
            if (valid())
                submit();
        });
        // The initial text was set before textChanged was connected, so the button's first state
        // has to be worked out here.
        refresh();
        // Focus is asked for from the event loop, once this constructor and its callers have
        // returned. With the edit as context object, the call is dropped if the edit is destroyed
        // first.
        QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->setFocus(); });
    }

  private:
    // Outer spaces don't count: " ab " passes with 2 characters, " a " fails with 1.
    bool valid() const { return m_edit->text().trimmed().size() >= 2; }
    void refresh()
    {
        // The explicit std::function gives both branches one type, so nullptr becomes an empty
        // function, and that disables the button.
        m_add->set(text("add_2"), valid() ? std::function<void()>([this] { submit(); }) : nullptr);
    }
    void submit() { closeWith(this, m_edit->text().trimmed()); }

    QLineEdit* m_edit;
    SetupPrimaryButton* m_add;
};

// Lists the categories that match the query and answers with an index into the full list.
// `showCategoryPickerSheet` holds the same list in the same order and turns the index back into a
// category, so the list must not be sorted or filtered in here.
class CategoryPickerSheet : public QWidget {
  public:
    CategoryPickerSheet(QList<WalletCategory> categories, const QString& title)
        : m_categories(std::move(categories)), m_lang(languageCode())
    {
        setObjectName(QStringLiteral("categoryPickerSheet"));
        auto* body = new QVBoxLayout;
        body->setSpacing(12);
        // The callback uses m_rows, which is set only further down. That works because the field
        // reports nothing until its text changes.
        body->addWidget(new SetupSearchField(text("search_bni_bnp_revolut"), [this](const QString& query) {
            m_query = query;
            rebuild();
        }));
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        auto* list = new QWidget;
        m_rows = new QVBoxLayout(list);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(2);
        DeskKeyboard::markChoiceList(list, true);
        scroll->setWidget(list);
        // The scroll area takes the height that the title and the search field leave, so these two
        // stay in view while the rows scroll.
        body->addWidget(scroll, 1);
        auto* frame = new SheetFrame(title, body);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(frame);
        rebuild();
    }

  private:
    void rebuild()
    {
        // Each run adds the rows, the no-results label and the closing stretch anew, so the layout
        // has to be emptied first or they would pile up.
        clearLayout(m_rows);
        int shown = 0;
        for (int i = 0; i < m_categories.size(); ++i) {
            const WalletCategory& category = m_categories.at(i);
            if (!SetupCatalog::matches(category, m_query))
                continue;
            ++shown;
            // `i` is the place in m_categories, not among the shown rows: if only items 3 and 7
            // match, the second row answers 7.
            m_rows->addWidget(listRow(new CategoryLogo(category, 36), SetupCatalog::nameOf(category, m_lang),
                                      false, [this, i] { closeWith(this, i); }));
        }
        if (shown == 0) {
            auto* none = new DeskLabel(text("no_results"), DeskTextStyle(14, 400, DeskTextTone::muted));
            none->setObjectName(QStringLiteral("setupNoResults"));
            none->setAlignment(Qt::AlignCenter);
            none->setMinimumHeight(80);
            m_rows->addWidget(none);
        }
        // Takes the spare height, so a few matches stay together at the top.
        m_rows->addStretch(1);
    }

    QList<WalletCategory> m_categories;
    QString m_lang;
    QString m_query;
    QVBoxLayout* m_rows;
};

// Offers one row per currency code. Tapping the marked row answers with the current code, which
// differs from a dismissal, where no answer comes. If `current` isn't in the list, no row is
// marked.
class DeviseSheet : public QWidget {
  public:
    DeviseSheet(const QStringList& devises, const QString& current)
    {
        setObjectName(QStringLiteral("deviseSheet"));
        auto* body = new QVBoxLayout;
        body->setSpacing(2);
        for (const QString& code : devises) {
            const bool chosen = code == current;
            // The callback copies `code`, since the loop's reference is gone by the time a row is
            // tapped.
            body->addWidget(listRow(
                nullptr, code, chosen, [this, code] { closeWith(this, code); },
                chosen ? QStringLiteral("check_circle") : QString()));
        }
        auto* frame = new SheetFrame(text("account_currency"), body);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(frame);
    }
};

// Edits a wallet's name, amount and currency without touching the entry it was given. The two
// texts live in their line edits and the currency in m_devise; `save` gathers all three into one
// answer, and until then a currency picked here is known to this sheet alone.
class EntryEditSheet : public QWidget {
  public:
    EntryEditSheet(const SetupEntry& entry, QStringList devises)
        : m_devises(std::move(devises)), m_devise(entry.devise)
    {
        setObjectName(QStringLiteral("entryEditSheet"));
        const QString lang = languageCode();
        auto* body = new QVBoxLayout;
        body->setSpacing(10);
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(new CategoryLogo(entry.category, 40));
        header->addWidget(
            new DeskLabel(SetupCatalog::nameOf(entry.category,
                                               lang != u"en" ? QStringLiteral("fr") : QStringLiteral("en")),
                          DeskTextStyle(15, 600, DeskTextTone::muted)),
            1);
        body->addLayout(header);
        body->addSpacing(4);
        body->addWidget(new DeskLabel(text("wallet_name_2"), DeskTextStyle(12, 600, DeskTextTone::muted)));
        m_name = bareEdit(15, 600);
        m_name->setObjectName(QStringLiteral("entryEditName"));
        m_name->setMaxLength(40);
        m_name->setText(entry.displayName(lang));
        body->addWidget(fieldBox(m_name));
        body->addWidget(new DeskLabel(text("current_balance"), DeskTextStyle(12, 600, DeskTextTone::muted)));
        auto* amountRow = new QHBoxLayout;
        amountRow->setSpacing(10);
        m_amount = bareEdit(18, 800);
        m_amount->setObjectName(QStringLiteral("entryEditAmount"));
        m_amount->setPlaceholderText(QStringLiteral("0"));
        m_amount->setText(entry.amountText);
        amountRow->addWidget(fieldBox(m_amount, {}, 56), 1);
        m_deviseButton = new DeviseChip(
            m_devise, [this] { pickDevise(); }, 14, 56);
        amountRow->addWidget(m_deviseButton);
        body->addLayout(amountRow);
        body->addSpacing(6);
        m_save = new SetupPrimaryButton(QSize(0, 52), 16, 14);
        m_save->setFont(AppFonts::text(16, 700));
        body->addWidget(m_save);
        auto* frame = new SheetFrame(text("edit_2"), body);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(frame);
        QObject::connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
        // Enter in the name moves on to the amount; Enter there saves if the name allows it.
        QObject::connect(m_name, &QLineEdit::returnPressed, m_amount, [this] { m_amount->setFocus(); });
        // textEdited fires for the user's input and not for setText, so writing the filtered text
        // back doesn't run this handler again. For the same reason the entry's initial amount is
        // shown as it came, unfiltered.
        QObject::connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& typed) {
            // The caret goes through the filter with the text, because characters added or dropped
            // before it shift its place.
            const TextEditingValue value =
                filterSetupAmount(TextEditingValue::withCaret(typed, m_amount->cursorPosition()));
            if (value.text != typed) {
                // setText puts the cursor at the end, so the filter's caret has to be set after
                // it. Text the filter leaves unchanged isn't written back, and the cursor stays
                // where it is.
                m_amount->setText(value.text);
                m_amount->setCursorPosition(value.selectionEnd);
            }
        });
        QObject::connect(m_amount, &QLineEdit::returnPressed, this, [this] {
            if (canSave())
                save();
        });
        refresh();
    }

  private:
    // Only the name is required; an empty amount can be saved and goes out as empty text.
    bool canSave() const { return !m_name->text().trimmed().isEmpty(); }
    void refresh()
    {
        m_save->set(text("save_2"), canSave() ? std::function<void()>([this] { save(); }) : nullptr);
    }
    // The order is a contract: `showEntryEditSheet` reads amount, currency and name by position.
    void save() { closeWith(this, QStringList{m_amount->text(), m_devise, m_name->text().trimmed()}); }
    // The task is static and takes a guarded pointer because this sheet may be destroyed while the
    // currency sheet is open; a member coroutine would go on with a dangling `this`.
    void pickDevise() { startDetached(pickTask(QPointer<EntryEditSheet>(this))); }
    static QCoro::Task<void> pickTask(QPointer<EntryEditSheet> self)
    {
        QCoro::Task<std::optional<QString>> picking =
            showDeviseSheet(self.data(), self->m_devises, self->m_devise);
        const std::optional<QString> chosen = co_await std::move(picking);
        // `self` is null if the edit sheet was destroyed during the wait, so it is tested before
        // any use. A dismissed pick leaves the currency as it was.
        if (!self || !chosen)
            co_return;
        // Both are needed: `save` reads m_devise, and the chip only shows the code.
        self->m_devise = *chosen;
        self->m_deviseButton->setDevise(*chosen);
    }

    QStringList m_devises;
    QString m_devise;
    QLineEdit* m_name;
    QLineEdit* m_amount;
    DeviseChip* m_deviseButton;
    SetupPrimaryButton* m_save;
};
} // namespace

// Each sheet is opened before the co_await: no temporary may live across it.
QCoro::Task<std::optional<QString>> showCustomTypeSheet(QPointer<QWidget> context, QString initialText)
{
    // The QPointer is null once its widget is destroyed, so a call that comes too late answers
    // like a dismissed sheet.
    if (!context)
        co_return std::nullopt;
    const std::function<QWidget*()> build = [initialText] { return new CustomTypeSheet(initialText); };
    const ZelkSheetConstraints constraints{.maxWidth = kSheetWidth};
    QCoro::Task<std::optional<QString>> sheet = showZelkSheet<QString>(build, context, constraints);
    co_return co_await std::move(sheet);
}

QCoro::Task<std::optional<WalletCategory>>
showCategoryPickerSheet(QPointer<QWidget> context, QList<WalletCategory> categories, QString title)
{
    if (!context)
        co_return std::nullopt;
    const std::function<QWidget*()> build = [categories, title] {
        return new CategoryPickerSheet(categories, title);
    };
    const ZelkSheetConstraints constraints{.maxWidth = kSheetWidth, .maxHeight = 640};
    QCoro::Task<std::optional<int>> sheet = showZelkSheet<int>(build, context, constraints);
    const std::optional<int> index = co_await std::move(sheet);
    // Keeps `at` in range: with 5 categories only 0 to 4 pass. A dismissal and an index outside
    // the list give the same empty answer.
    if (!index || *index < 0 || *index >= categories.size())
        co_return std::nullopt;
    co_return categories.at(*index);
}

QCoro::Task<std::optional<EntryEdit>> showEntryEditSheet(QPointer<QWidget> context, QStringList devises,
                                                         SetupEntry entry)
{
    if (!context)
        co_return std::nullopt;
    const std::function<QWidget*()> build = [entry, devises] { return new EntryEditSheet(entry, devises); };
    const ZelkSheetConstraints constraints{.maxWidth = kSheetWidth};
    QCoro::Task<std::optional<QStringList>> sheet = showZelkSheet<QStringList>(build, context, constraints);
    const std::optional<QStringList> answer = co_await std::move(sheet);
    // `save` sends exactly three strings; any other count is treated as a dismissal, which keeps
    // the `at` calls below in range.
    if (!answer || answer->size() != 3)
        co_return std::nullopt;
    co_return EntryEdit{answer->at(0), answer->at(1), answer->at(2)};
}

QCoro::Task<std::optional<QString>> showDeviseSheet(QPointer<QWidget> context, QStringList devises,
                                                    QString current)
{
    if (!context)
        co_return std::nullopt;
    const std::function<QWidget*()> build = [devises, current] { return new DeviseSheet(devises, current); };
    const ZelkSheetConstraints constraints{.maxWidth = 360};
    QCoro::Task<std::optional<QString>> sheet = showZelkSheet<QString>(build, context, constraints);
    co_return co_await std::move(sheet);
}
