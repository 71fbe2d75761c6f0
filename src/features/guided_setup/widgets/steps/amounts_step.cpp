/*
 * Shows one card per entry of a group and sends edits straight to the controller, keyed by the
 * entry. The state comes back through render, which builds the cards when the list of keys changes
 * and otherwise only adjusts the existing ones. The constructor leaves the question and the card
 * column empty, so render has to run before the step shows anything useful. m_fields and
 * m_removeButtons link each key to the widgets of its current card.
 */
#include "features/guided_setup/widgets/steps/amounts_step.h"

#include "core/platform/crash_hooks.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/utils/setup_texts.h"
#include "features/guided_setup/widgets/category_logo.h"
#include "features/guided_setup/widgets/setup_amount_field.h"
#include "features/guided_setup/widgets/setup_motion.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/entrance_reveal.h"
#include "ui/kit/layout_rebuild.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

AmountsStep::AmountsStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupGroup group,
                         SetupNext onNext, QWidget* parent)
    : SetupStepView(std::move(setup), std::move(lang), parent), m_group(group), m_onNext(std::move(onNext)),
      m_cards(new QWidget)
{
    setObjectName(QStringLiteral("amountsStep"));
    m_bubble = new ZelkBubble({.text = QString(), .note = text("not_sure_leave_0_you_can_fix_it_later")});
    setBubble(m_bubble);
    auto* column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    content()->addWidget(m_cards);
    actions()->set({.primaryLabel = text("continue"), .onPrimary = [this] { startDetached(m_onNext()); }});
}

QWidget* AmountsStep::card(const SetupEntry& entry, int index, int count, const GuidedSetupState& state)
{
    auto* card = new SetupSurface(22, SetupSurface::card);
    card->setObjectName(QStringLiteral("amountCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 12, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new CategoryLogo(entry.category, 40));
    header->addWidget(new DeskLabel(entry.displayName(lang()), DeskTextStyle(16, 700)), 1);
    // The lambdas below outlive the entry reference, so they capture a copy of its key.
    const QString key = entry.key;
    auto* remove = new DeskIconButton(QStringLiteral("close"), text("remove"),
                                      [this, key] { controller().remove(key); });
    remove->setObjectName(QStringLiteral("amountRemove"));
    header->addWidget(remove);
    m_removeButtons.insert(key, remove);
    column->addLayout(header);
    // The amount text is read from the entry here and not again: render updates the currency and
    // the lock, not the typed text. With 3 entries, the card at index 2 is the last field.
    auto* field = new SetupAmountField(
        {.initialText = entry.amountText,
         .devise = entry.devise,
         .devises = state.devises,
         .onChanged = [this, key](const QString& typed) { controller().setAmount(key, typed); },
         .onDeviseChanged = [this, key](const QString& devise) { controller().setDevise(key, devise); },
         .large = false,
         .lastField = index == count - 1});
    m_fields.insert(key, field);
    column->addWidget(field);
    // Cards enter one after another: indexes 0, 1 and 2 start after 0, 60 and 120 ms.
    auto* reveal =
        new EntranceReveal(card, {.delayMs = index * 60, .durationMs = 260, .slideFrom = QPointF(0, 0.1)});
    SetupMotion::play(reveal);
    return reveal;
}

void AmountsStep::render(const GuidedSetupState& state)
{
    const QList<SetupEntry> entries = state.entriesOf(m_group);
    m_bubble->setTexts(SetupTexts::amountsQuestion(m_group, entries, lang()),
                       text("not_sure_leave_0_you_can_fix_it_later"));
    QStringList keys;
    for (const SetupEntry& entry : entries)
        keys.append(entry.key);
    // Typing an amount leaves the keys as they are, so the field in use survives the render; an
    // added, removed or reordered entry rebuilds the column.
    if (keys != m_keys) {
        m_keys = keys;
        // Both maps are emptied with the cards, or they would keep pointers to widgets that are
        // gone.
        m_fields.clear();
        m_removeButtons.clear();
        QLayout* column = m_cards->layout();
        clearLayout(column);
        for (int i = 0; i < entries.size(); ++i)
            column->addWidget(card(entries.at(i), i, int(entries.size()), state));
    }
    // Runs after a rebuild too, because card() does not apply the lock: a locked entry has its
    // field disabled and its remove button hidden.
    for (const SetupEntry& entry : entries) {
        if (SetupAmountField* field = m_fields.value(entry.key)) {
            field->setDevise(entry.devise);
            field->setDevises(state.devises);
            field->setFieldEnabled(!entry.isLocked());
        }
        if (QWidget* remove = m_removeButtons.value(entry.key))
            remove->setVisible(!entry.isLocked());
    }
}
