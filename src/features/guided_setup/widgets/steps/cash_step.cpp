/*
 * Edits a single entry, found under the fixed key kCashKey. Typing, picking a currency and both
 * buttons go through the controller, and render copies the resulting currency, currency list and
 * lock back to the field. The entry may be absent, in which case the field starts empty in the
 * default currency. Both buttons update the entry first and then start m_onNext.
 */
#include "features/guided_setup/widgets/steps/cash_step.h"

#include "core/platform/crash_hooks.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/setup_catalog.h"
#include "features/guided_setup/widgets/category_logo.h"
#include "features/guided_setup/widgets/setup_amount_field.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/kit/desk_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CashStep::CashStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupNext onNext,
                   const GuidedSetupState& state, QWidget* parent)
    : SetupStepView(std::move(setup), std::move(lang), parent), m_onNext(std::move(onNext))
{
    setObjectName(QStringLiteral("cashStep"));
    setBubble(new ZelkBubble({.text = text("how_much_cash_do_you_have_on_you_at_home"),
                              .note = text("a_rough_guess_is_fine_you_can_adjust_it_late")}));
    auto* card = new SetupSurface(22, SetupSurface::card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 20);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The category is optional: without it the logo gets an empty optional and the title a fixed
    // text.
    const std::optional<WalletCategory> cash = state.cashCategory();
    header->addWidget(new CategoryLogo(cash, 44));
    // The lang parameter was moved into the base class, so the language is read through
    // this->lang().
    header->addWidget(new DeskLabel(cash ? SetupCatalog::nameOf(*cash, this->lang()) : text("cash_2"),
                                    DeskTextStyle(17, 700)),
                      1);
    column->addLayout(header);
    const std::optional<SetupEntry> entry = state.entry(SetupEntry::kCashKey);
    m_field = new SetupAmountField(
        {.initialText = entry ? entry->amountText : QString(),
         .devise = entry ? entry->devise : state.defaultDevise,
         .devises = state.devises,
         .onChanged = [this](const QString& typed) { controller().setCashAmount(typed); },
         .onDeviseChanged =
             [this](const QString& devise) {
                 // A currency can be picked before an amount is typed, so the entry is ensured
                 // first for setDevise to find.
                 controller().ensureCash();
                 controller().setDevise(SetupEntry::kCashKey, devise);
             },
         .large = true});
    column->addWidget(m_field);
    content()->addWidget(card);
    actions()->set({.primaryLabel = text("continue"),
                    .onPrimary =
                        [this] {
                            // Continuing with nothing typed still counts as having cash, so the
                            // entry is ensured here as well.
                            controller().ensureCash();
                            startDetached(m_onNext());
                        },
                    .secondaryLabel = text("i_don_t_have_cash"),
                    .onSecondary =
                        [this] {
                            controller().remove(SetupEntry::kCashKey);
                            startDetached(m_onNext());
                        }});
    // Applies the lock at once, which the field's options do not carry; m_field has to exist by
    // now.
    render(state);
}

void CashStep::render(const GuidedSetupState& state)
{
    const std::optional<SetupEntry> entry = state.entry(SetupEntry::kCashKey);
    m_field->setDevise(entry ? entry->devise : state.defaultDevise);
    m_field->setDevises(state.devises);
    m_field->setFieldEnabled(!entry || !entry->isLocked());
}
