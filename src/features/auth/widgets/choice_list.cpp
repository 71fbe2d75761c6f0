/*
 * Swaps its content between placeholders, a retry card and option cards, clearing the previous
 * content each time. Cards and ids are kept in two parallel lists, which setChosen walks to mark
 * the matching card. A tap updates the marks first and then emits chosen; setChosen alone emits
 * nothing.
 */
#include "features/auth/widgets/choice_list.h"

#include "features/auth/widgets/load_error_retry.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"

#include <QVBoxLayout>

ChoiceList::ChoiceList(ChoiceCard::Look look, int spacing, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_look(look), m_onRetry(std::move(onRetry)), m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(spacing);
    DeskKeyboard::markChoiceList(this, false);
}

void ChoiceList::setChosen(qint64 id)
{
    // An id that no card has unmarks them all.
    for (qsizetype index = 0; index < m_cards.size(); ++index)
        m_cards[index]->setChosen(m_ids[index] == id);
}

void ChoiceList::clear()
{
    // Layout, cards and ids are emptied together, since setChosen pairs the two lists by index.
    clearLayout(m_rows);
    m_cards.clear();
    m_ids.clear();
}

void ChoiceList::showLoading()
{
    clear();
    auto* boxes = new QWidget;
    auto* boxRows = new QVBoxLayout(boxes);
    boxRows->setContentsMargins(0, 0, 0, 0);
    // Same spacing, height and radius as the real cards, so the placeholders match their layout.
    boxRows->setSpacing(m_rows->spacing());
    for (int index = 0; index < 5; ++index)
        boxRows->addWidget(new SkeletonBox(std::nullopt, m_look.height, m_look.radius));
    m_rows->addWidget(new Skeleton(boxes));
}

void ChoiceList::showError(bool isFrench)
{
    clear();
    m_rows->addWidget(new LoadErrorRetry(isFrench, m_onRetry));
}

void ChoiceList::showOptions(const QList<Option>& options, std::optional<qint64> chosenId)
{
    clear();
    for (const Option& option : options) {
        auto* card = new ChoiceCard(option.label, option.leading, m_look);
        // An empty chosenId equals no id, so every card starts unchosen.
        card->setChosen(chosenId == option.id);
        // Copied for the lambda, which outlives the loop's option reference.
        const qint64 id = option.id;
        connect(card, &ChoiceCard::clicked, this, [this, id] {
            setChosen(id);
            emit chosen(id);
        });
        m_rows->addWidget(card);
        m_cards.append(card);
        m_ids.append(id);
    }
}
