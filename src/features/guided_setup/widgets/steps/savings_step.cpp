/*
 * Asks whether there are savings, then where they lie and how much they are. The taps and the
 * amount field only report to the controller; render() receives the resulting state, ticks the
 * cards and shows, fills or hides the details. A "no" moves on after a short delay, while a "yes"
 * brings a continue button. The cards live as long as the step, the chips are replaced when their
 * list or the choice changes, and the amount field exists only while the details are shown.
 */
#include "features/guided_setup/widgets/steps/savings_step.h"

#include "core/platform/crash_hooks.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/setup_catalog.h"
#include "features/guided_setup/utils/setup_sections.h"
#include "features/guided_setup/widgets/category_logo.h"
#include "features/guided_setup/widgets/setup_amount_field.h"
#include "features/guided_setup/widgets/setup_section_title.h"
#include "features/guided_setup/widgets/setup_sheets.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/color_opacity.h"
#include "ui/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// One of the two answers. A tap doesn't tick the card by itself: it runs the handler, and the tick
// comes back through set() when render() has the new state.
class SavingsStep::ChoiceCard : public SetupSurface {
  public:
    ChoiceCard(const QString& icon, const QString& label, std::function<void()> onTap)
        : SetupSurface(20, SetupSurface::card)
    {
        setObjectName(QStringLiteral("savingsChoice"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(14);
        row->addWidget(SetupSurface::glyphSquare(icon, 42));
        m_label = new DeskLabel(label, DeskTextStyle(16, 700));
        row->addWidget(m_label, 1);
        m_check = new DeskGlyph(QStringLiteral("check_circle"), 24, DeskTextTone::accent);
        row->addWidget(m_check);
        setOnTap(std::move(onTap));
        set(false);
    }
    // Changes the flag, the keyboard mark, the look, the label's tone and the check together.
    // Writing the public flag directly would leave the other four behind.
    void set(bool selected)
    {
        this->selected = selected;
        DeskKeyboard::markSelectedChoice(this, selected);
        // The class name is needed here: the parameter and the member both hide the base's look of
        // the same name.
        setLook(selected ? SetupSurface::selected : SetupSurface::card);
        m_label->setTextStyle(DeskTextStyle(16, 700, selected ? DeskTextTone::accent : DeskTextTone::text));
        m_check->setVisible(selected);
    }
    bool selected = false;

  private:
    DeskLabel* m_label;
    DeskGlyph* m_check;
};

namespace {
// Makes the chip of one place or, without a category, the search chip. The selection is fixed when
// the chip is made, since the look captures it by value, so a new choice needs new chips.
SetupSurface* placeChip(const std::optional<WalletCategory>& category, const QString& label, bool selected,
                        std::function<void()> onTap)
{
    auto* chip = new SetupSurface(14, [selected](const SetupColors& colors) {
        if (selected)
            return SetupSurface::Look{colors.selectedFill(), colors.tone(SetupColors::accent()), 1.5, false};
        return SetupSurface::Look{colors.card(), colors.border(), 1, false};
    });
    chip->setObjectName(QStringLiteral("savingsPlace"));
    DeskKeyboard::markSelectedChoice(chip, selected);
    chip->setProperty("label", label);
    chip->setProperty("selected", selected);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 6, 12, 6);
    row->setSpacing(8);
    if (category)
        row->addWidget(new CategoryLogo(category, 26));
    else
        row->addWidget(new DeskGlyph(QStringLiteral("search"), 18, DeskTextTone::accent, 26));
    auto* name =
        new DeskLabel(label, DeskTextStyle(13, 700, selected ? DeskTextTone::accent : DeskTextTone::text));
    // Holds a long bank name to 180 pixels, so that one chip can't stretch the whole row.
    name->setMaximumWidth(180);
    row->addWidget(name);
    chip->setOnTap(std::move(onTap));
    return chip;
}
} // namespace

// Lays out both parts of the page at once, with the details hidden until render() finds a "yes".
// The amount field isn't made here because it starts from the savings entry's values; m_fieldHost
// keeps its place.
SavingsStep::SavingsStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupNext onNext,
                         QWidget* parent)
    : SetupStepView(std::move(setup), std::move(lang), parent), m_onNext(std::move(onNext))
{
    setObjectName(QStringLiteral("savingsStep"));
    setBubble(new ZelkBubble({.text = text("do_you_have_savings_set_aside"),
                              .note = text("a_savings_account_or_a_reserve_at_home_i_kee")}));
    m_yes = new ChoiceCard(QStringLiteral("savings"), text("yes_i_have_savings"), [this] {
        // Read before the controller is called, as that call can lead to a render and a change of
        // focus.
        const bool fromKeyboard = m_yes->hasFocus();
        controller().setWantsSavings(true);
        // The amount it reveals is what the keyboard types next.
        if (fromKeyboard)
            QTimer::singleShot(0, this, [this] {
                // Runs on the next turn of the event loop, which gives render() the chance to make
                // the field first. If there is still no visible field, the focus stays where it
                // is.
                if (m_field && m_field->isVisible())
                    m_field->edit()->setFocus(Qt::OtherFocusReason);
            });
    });
    m_no = new ChoiceCard(QStringLiteral("block"), text("no_not_for_now"), [this] {
        controller().setWantsSavings(false);
        // The ticked card stays in view for the delay. The step is checked again at the end,
        // because moving on after the user has already left this page would skip another one. The
        // timer is tied to this widget and doesn't fire once it is deleted.
        QTimer::singleShot(kNoContinueMs, this, [this] {
            if (controller().state().step == SetupStep::savings)
                startDetached(m_onNext());
        });
    });
    auto* choices = new QWidget;
    auto* choiceRows = new QVBoxLayout(choices);
    choiceRows->setContentsMargins(0, 0, 0, 0);
    choiceRows->setSpacing(10);
    choiceRows->addWidget(m_yes);
    choiceRows->addWidget(m_no);
    DeskKeyboard::markChoiceList(choices, false);
    content()->addWidget(choices);

    m_details = new QWidget;
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 20, 0, 0);
    details->setSpacing(10);
    details->addWidget(new SetupSectionTitle(text("where_is_it")));
    m_places = new QWidget;
    new FlowLayout(8, Qt::AlignLeft, m_places);
    DeskKeyboard::markChoiceList(m_places, false);
    details->addWidget(m_places);
    details->addSpacing(8);
    details->addWidget(new SetupSectionTitle(text("amount_saved")));
    m_fieldHost = new QWidget;
    auto* host = new QVBoxLayout(m_fieldHost);
    host->setContentsMargins(0, 0, 0, 0);
    details->addWidget(m_fieldHost);
    m_details->hide();
    content()->addWidget(m_details);
}

void SavingsStep::render(const GuidedSetupState& state)
{
    m_state = state;
    // Each card is tested against its own answer, not as the opposite of the other, so that a
    // state without an answer ticks neither.
    m_yes->set(state.wantsSavings == true);
    m_no->set(state.wantsSavings == false);
    const std::optional<SetupEntry> savings = state.entry(SetupEntry::kSavingsKey);
    // A "yes" alone isn't enough, as the chips and the field read the savings entry. Until there
    // is one, the page shows the continue button without details.
    const bool details = state.wantsSavings == true && savings.has_value();
    m_details->setVisible(details);
    // Without a "yes" the actions are set empty, which takes away the continue button of an
    // earlier one; a "no" moves on by its timer.
    SetupActions::Spec actions;
    if (state.wantsSavings == true) {
        actions.primaryLabel = text("continue");
        actions.onPrimary = [this] { startDetached(m_onNext()); };
    }
    this->actions()->set(actions);
    if (!details) {
        if (m_field) {
            // Deletion is deferred because this render may have been set off by one of the field's
            // own callbacks. The pointer is cleared at once, so a later "yes" makes a new field
            // from the entry's amount at that time.
            m_field->deleteLater();
            m_field = nullptr;
        }
        return;
    }
    const QList<WalletCategory> places = SetupSections::savingsPlaces(state);
    QList<qint64> ids;
    for (const WalletCategory& place : places)
        ids.append(place.id);
    // The chips are drawn again only when the places, their order or the choice differ. Going from
    // place 3 to 5 in the list [3, 5] keeps the ids but changes the choice, so they are redrawn; a
    // new amount changes neither and leaves them alone.
    if (ids != m_shownPlaces || savings->category.id != m_shownChoice) {
        m_shownPlaces = ids;
        m_shownChoice = savings->category.id;
        QLayout* flow = m_places->layout();
        // The place picked from the keyboard keeps the focus once the chips are drawn anew.
        clearLayout(flow);
        for (const WalletCategory& place : places) {
            const QString label = SetupCatalog::iconKey(place) == u"cash"
                                      ? text("at_home")
                                      : SetupCatalog::nameOf(place, lang());
            const bool chosen = place.id == savings->category.id;
            SetupSurface* chip =
                placeChip(place, label, chosen, [this, place] { controller().setSavingsCategory(place); });
            flow->addWidget(chip);
        }
        // Passed as not selected whatever the choice, since this chip opens the picker and stands
        // for no place.
        flow->addWidget(placeChip(std::nullopt, text("other"), false, [this] { pickOther(); }));
    }
    if (!m_field) {
        // Made once and then kept, so the cursor and the text survive the renders that follow each
        // change. The entry's amount is therefore read only here; the calls below pass on the
        // currency, its list and the lock, but not the amount.
        m_field = new SetupAmountField(
            {.initialText = savings->amountText,
             .devise = savings->devise,
             .devises = state.devises,
             .onChanged =
                 [this](const QString& typed) { controller().setAmount(SetupEntry::kSavingsKey, typed); },
             .onDeviseChanged =
                 [this](const QString& devise) { controller().setDevise(SetupEntry::kSavingsKey, devise); },
             .large = true});
        m_fieldHost->layout()->addWidget(m_field);
    }
    m_field->setDevise(savings->devise);
    m_field->setDevises(state.devises);
    m_field->setFieldEnabled(!savings->isLocked());
}

// Offers the Malagasy banks, then the French ones, then the other types, taken from the state kept
// by the last render.
void SavingsStep::pickOther()
{
    QList<WalletCategory> list = m_state.madagascarBanks();
    list.append(m_state.frenchBanks());
    list.append(SetupCatalog::others(m_state.categories, lang()));
    startDetached([](QPointer<SavingsStep> self, QList<WalletCategory> list) -> QCoro::Task<void> {
        QCoro::Task<std::optional<WalletCategory>> picking =
            showCategoryPickerSheet(self.data(), list, self->text("where_are_your_savings"));
        const std::optional<WalletCategory> chosen = co_await std::move(picking);
        // The step may have been deleted while the sheet was open, and the sheet may close without
        // a choice; in both cases nothing is changed.
        if (self && chosen)
            self->controller().setSavingsCategory(*chosen);
    }(QPointer<SavingsStep>(this), list));
}
