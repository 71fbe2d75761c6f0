#pragma once
// The balance of each chosen wallet of a group, with its currency, and a way
// to drop one. Follows each selection page that produced entries.
#include "features/guided_setup/widgets/steps/setup_step_view.h"

#include <QHash>

class SetupAmountField;
class ZelkBubble;

class AmountsStep : public SetupStepView {
    Q_OBJECT
  public:
    AmountsStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupGroup group,
                SetupNext onNext, QWidget* parent = nullptr);
    void render(const GuidedSetupState& state) override;
    // The amount field of an entry, by its key.
    SetupAmountField* fieldFor(const QString& key) const { return m_fields.value(key); }

  private:
    QWidget* card(const SetupEntry& entry, int index, int count, const GuidedSetupState& state);

    SetupGroup m_group;
    SetupNext m_onNext;
    ZelkBubble* m_bubble;
    QStringList m_keys;
    QHash<QString, SetupAmountField*> m_fields;
    QHash<QString, QWidget*> m_removeButtons;
    QWidget* m_cards;
};
