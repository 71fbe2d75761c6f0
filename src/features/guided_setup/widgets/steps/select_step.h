#pragma once
// The Mobile Money, bank and other-account pages: tap the types you have,
// search the catalogue (banks and others), or add a type of your own.
#include "features/guided_setup/utils/setup_sections.h"
#include "features/guided_setup/widgets/steps/setup_step_view.h"

class CategoryGrid;
class QVBoxLayout;
class SetupSearchField;

class SelectStep : public SetupStepView {
    Q_OBJECT
  public:
    SelectStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupGroup group, SetupNext onNext,
               QWidget* parent = nullptr);
    void render(const GuidedSetupState& state) override;
    SetupSearchField* searchField() const { return m_search; }
    QList<CategoryGrid*> grids() const;
    bool isAdding() const { return m_adding; }

  private:
    void rebuildListing();
    void addCustom();
    // Enter in the search field: the first result that can be picked is selected, and the search cleared.
    bool pickFirstResult();
    bool searchable() const { return m_group != SetupGroup::mobileMoney; }
    bool searching() const { return searchable() && !m_query.trimmed().isEmpty(); }

    SetupGroup m_group;
    SetupNext m_onNext;
    GuidedSetupState m_state;
    QString m_query;
    bool m_adding = false;
    SetupSearchField* m_search = nullptr;
    QWidget* m_listing;
    QVBoxLayout* m_listingColumn;
    // After the grids, out of their Tab stop: the custom type's button.
    QVBoxLayout* m_customSlot;
    bool m_revealed = false;
    // What the listing shows now, to rebuild it only when that changes.
    QList<SetupSection> m_shownSections;
    QString m_shownQuery;
    bool m_shownAdding = false;
    bool m_built = false;
};
