/*
 * Lets the user pick the accounts of one group, from titled sections or from search results. The
 * latest state and the query are kept as members, and rebuildListing() turns them into tiles,
 * either refreshing the grids in place or drawing them all again. Picks go to the controller and
 * come back through render(). Searchable groups also get a button that adds a type by name, which
 * is replaced by a spinner while the request runs.
 */
#include "features/guided_setup/widgets/steps/select_step.h"

#include "core/platform/crash_hooks.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/setup_catalog.h"
#include "features/guided_setup/utils/setup_texts.h"
#include "features/guided_setup/widgets/category_grid.h"
#include "features/guided_setup/widgets/custom_type_button.h"
#include "features/guided_setup/widgets/setup_search_field.h"
#include "features/guided_setup/widgets/setup_section_title.h"
#include "features/guided_setup/widgets/setup_sheets.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_search_results.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Holds keys for text(), not words to show. The hint may be null, and the constructor reads it
// only for a searchable group, so a group made searchable needs one.
struct GroupTexts {
    const char* text;
    const char* note;
    const char* secondary;
    const char* hint;
};

GroupTexts textsFor(SetupGroup group)
{
    switch (group) {
    case SetupGroup::mobileMoney:
        return {"do_you_use_mobile_money_tap_the_ones_you_hav", "you_can_pick_several", "i_don_t_have_any",
                nullptr};
    case SetupGroup::bank:
        return {"do_you_have_a_bank_account_which_bank", "tap_your_banks_you_can_pick_several",
                "i_don_t_have_a_bank", "search_bni_bnp_lcl"};
    // Takes every group other than the two above, so a group added later gets these texts too
    // until it has its own case.
    default:
        return {"any_other_accounts_neobank_paypal_crypto", "optional_skip_if_you_don_t_have_any", "skip_2",
                "search_revolut_binance_wise"};
    }
}
} // namespace

// Sets up the fixed frame; the listing and the slot under it stay empty until render(). The custom
// button has its own slot outside m_listing, which keeps it out of the tiles' choice list.
SelectStep::SelectStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupGroup group,
                       SetupNext onNext, QWidget* parent)
    : SetupStepView(std::move(setup), std::move(lang), parent), m_group(group), m_onNext(std::move(onNext)),
      m_listing(new QWidget)
{
    setObjectName(QStringLiteral("selectStep"));
    const GroupTexts texts = textsFor(group);
    setBubble(new ZelkBubble({.text = text(texts.text), .note = text(texts.note)}));
    if (searchable()) {
        m_search = new SetupSearchField(text(texts.hint), [this](const QString& query) {
            m_query = query;
            rebuildListing();
        });
        content()->addWidget(m_search);
        content()->addSpacing(16);
    }
    m_listingColumn = new QVBoxLayout(m_listing);
    m_listingColumn->setContentsMargins(0, 0, 0, 0);
    m_listingColumn->setSpacing(0);
    // The tiles of every section move with the arrows, across the sections' grids; Space
    // ticks one, Enter goes on.
    DeskKeyboard::markChoiceList(m_listing, false, true);
    if (m_search)
        DeskSearchResults::attach(m_search->edit(), m_listing, [this] { return pickFirstResult(); });
    content()->addWidget(m_listing);
    m_customSlot = new QVBoxLayout;
    m_customSlot->setContentsMargins(0, 0, 0, 0);
    m_customSlot->setSpacing(0);
    content()->addLayout(m_customSlot);
}

// Looks the grids up in the widget tree, so there is no separate list to keep in step when the
// listing is drawn again.
QList<CategoryGrid*> SelectStep::grids() const
{
    return m_listing->findChildren<CategoryGrid*>();
}

void SelectStep::render(const GuidedSetupState& state)
{
    // Stored before the rebuild, because the sections and the tiles' handlers read m_state and not
    // the argument.
    m_state = state;
    rebuildListing();
    const int count = int(state.entriesOf(m_group).size());
    const std::optional<QString> primary = SetupTexts::selectPrimary(count, lang());
    actions()->set({.primaryLabel = primary,
                    .onPrimary = [this] { startDetached(m_onNext()); },
                    .secondaryLabel = text(textsFor(m_group).secondary),
                    .onSecondary =
                        [this] {
                            // The group's picks are cleared before moving on, so that answering
                            // "none" after ticking a tile doesn't carry that tile along.
                            controller().clearGroup(m_group);
                            startDetached(m_onNext());
                        }});
}

// Works out what should be listed, then draws it only if it differs from what is shown. Called for
// a new state, a new query, and at the start and end of adding a type.
void SelectStep::rebuildListing()
{
    QList<SetupSection> sections;
    if (searching()) {
        // The results form a single untitled section, so a search goes through the same comparison
        // as the normal sections.
        sections = {{std::nullopt, SetupSections::searchResults(m_state, m_query)}};
    } else {
        sections = SetupSections::withPicked(SetupSections::sections(m_state, m_group, lang()), m_state,
                                             m_group, lang());
    }
    // The query counts even when the results don't change, since the custom button's title is made
    // from it: going from "b" to "bn" with the same tiles still redraws. m_adding counts because
    // it swaps the button for the spinner. m_built forces the first pass, when empty sections
    // would otherwise equal the empty starting value.
    if (m_built && sections == m_shownSections && m_query == m_shownQuery && m_adding == m_shownAdding) {
        for (CategoryGrid* grid : grids())
            grid->refresh();
        return;
    }
    m_built = true;
    m_shownSections = sections;
    m_shownQuery = m_query;
    m_shownAdding = m_adding;
    // A tile toggled from the keyboard may move to another section: the focus follows it.
    clearLayout(m_listingColumn);
    clearLayout(m_customSlot);
    // These read m_state when they are called, not when the grid is made, so refreshing an
    // existing grid is enough to show a new pick.
    const auto isSelected = [this](const WalletCategory& c) { return m_state.isSelected(c); };
    const auto isOwned = [this](const WalletCategory& c) { return m_state.isOwned(c); };
    const auto onTap = [this](const WalletCategory& c) { controller().toggle(c, m_group); };
    bool nothingFound = false;
    if (searching()) {
        // There is a first section even with no result, as the search branch above builds exactly
        // one.
        const QList<WalletCategory>& results = sections.first().categories;
        if (results.isEmpty()) {
            nothingFound = true;
            m_listingColumn->addSpacing(20);
            m_listingColumn->addWidget(new DeskGlyph(QStringLiteral("search_off"), 36, DeskTextTone::muted),
                                       0, Qt::AlignHCenter);
            auto* none = new DeskLabel(text("no_results"), DeskTextStyle(14, 400, DeskTextTone::muted));
            none->setObjectName(QStringLiteral("setupNoResults"));
            none->setAlignment(Qt::AlignCenter);
            m_listingColumn->addWidget(none);
            m_listingColumn->addSpacing(20);
        } else {
            m_listingColumn->addWidget(new CategoryGrid(results, lang(), isSelected, isOwned, onTap));
        }
    } else {
        for (const SetupSection& section : sections) {
            // An empty section is left out together with its title, which would otherwise stand
            // over nothing.
            if (section.categories.isEmpty())
                continue;
            if (section.title) {
                m_listingColumn->addWidget(new SetupSectionTitle(*section.title));
                m_listingColumn->addSpacing(10);
            }
            auto* grid = new CategoryGrid(section.categories, lang(), isSelected, isOwned, onTap);
            // The tiles come in as the step opens; drawn again later (a pick, a search), they stay.
            if (!m_revealed)
                grid->reveal();
            m_listingColumn->addWidget(grid);
            m_listingColumn->addSpacing(18);
        }
        // Set only once sections have been drawn; search results neither play the entrance nor use
        // it up.
        m_revealed = true;
    }
    if (searchable()) {
        m_customSlot->addSpacing(14);
        // The spinner takes the button's place while a type is being added, so a second one can't
        // be started from here meanwhile.
        if (m_adding) {
            m_customSlot->addWidget(new ProgressSpinner(28, SetupColors::accent(), 2.5), 0, Qt::AlignHCenter);
        } else {
            m_customSlot->addWidget(
                new CustomTypeButton(SetupTexts::customTypeTitle(m_query, nothingFound, lang()),
                                     text("bank_card_or_service_type_its_name"), [this] { addCustom(); }));
        }
    }
    // Widgets just made join the end of the tab order, so the action buttons have to be put back
    // behind them after each redraw.
    actions()->keepLastInTabOrder();
}

// Picks the first match of the search. False means that no search is under way; true means the
// request was dealt with, even if every match is already owned and nothing was picked.
bool SelectStep::pickFirstResult()
{
    if (!searching())
        return false;
    // A type the user already holds cannot be picked again.
    const QList<WalletCategory> results = SetupSections::searchResults(m_state, m_query);
    // With an owned type first and a free one second, the second is taken.
    const auto pickable = std::find_if(results.begin(), results.end(),
                                       [this](const WalletCategory& c) { return !m_state.isOwned(c); });
    if (pickable == results.end())
        return true;
    // toggle() would untick a type that is already picked, so such a match is left as it is and
    // only the field is cleared.
    if (!m_state.isSelected(*pickable))
        controller().toggle(*pickable, m_group);
    // Picked: the field is ready for the next name, and the pick shows among the sections.
    m_search->clear();
    return true;
}

// Asks for a name, has the controller add it and reports the outcome in a snack bar. The step can
// be deleted during either wait, so self is tested after each one before it is used.
void SelectStep::addCustom()
{
    startDetached([](QPointer<SelectStep> self) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QString>> asking =
            showCustomTypeSheet(self.data(), self->m_query.trimmed());
        const std::optional<QString> name = co_await std::move(asking);
        // A closed sheet or a name too short ends here without a message. The length is taken
        // after trimming: " a " counts as 1 and is dropped, " ab " counts as 2 and goes on.
        if (!self || !name || name->trimmed().size() < 2)
            co_return;
        // Set before the rebuild, which compares it with the shown value and so draws the spinner.
        self->m_adding = true;
        self->rebuildListing();
        try {
            QCoro::Task<WalletCategory> adding = self->controller().addCustomCategory(*name, self->m_group);
            const WalletCategory category = co_await std::move(adding);
            if (!self)
                co_return;
            // Clearing the search brings the sections back, and m_query is emptied here as well so
            // that this doesn't depend on the field's callback. After a failure both keep their
            // text for another try.
            if (self->m_search)
                self->m_search->clear();
            self->m_query.clear();
            const QString shown = SetupCatalog::nameOf(category, self->lang());
            ZelkSnackBar::show(
                self, SetupTexts::customTypeAdded(shown, category.status == u"pending", self->lang()),
                ZelkSnackBar::Tone::Success);
        } catch (...) {
            // The request can also fail after the step is gone, and then there is no page left to
            // show the error on.
            if (self)
                ZelkSnackBar::show(self, self->text("unable_to_add_this_type_please_try_again"),
                                   ZelkSnackBar::Tone::Error);
        }
        if (!self)
            co_return;
        // Reached after success and failure alike, because the handler above doesn't rethrow.
        // Without it the spinner would stay in the button's place.
        self->m_adding = false;
        self->rebuildListing();
    }(QPointer<SelectStep>(this)));
}
