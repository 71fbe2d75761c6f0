#pragma once
// An option list of a registration step as its server list stands: skeleton
// boxes while it loads, the retry card when it failed, else one ChoiceCard per
// option, exactly one of them chosen once the user taps it.
#include "core/providers/async_value.h"
#include "features/auth/widgets/choice_card.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

class ChoiceList : public QWidget {
    Q_OBJECT
  public:
    struct Option {
        qint64 id = 0;
        QString label;
        QWidget* leading = nullptr;
    };

    ChoiceList(ChoiceCard::Look look, int spacing, std::function<void()> onRetry, QWidget* parent = nullptr);

    // `toOption` turns an entry of the loaded list into an option, or nothing to leave it out.
    template <typename T, typename ToOption>
    void show(const AsyncValue<QList<T>>& list, bool isFrench, std::optional<qint64> chosenId,
              ToOption toOption)
    {
        if (list.hasError())
            return showError(isFrench);
        if (!list.hasValue())
            return showLoading();
        QList<Option> options;
        for (const T& entry : list.value())
            if (std::optional<Option> option = toOption(entry))
                options.append(*option);
        showOptions(options, chosenId);
    }
    void setChosen(qint64 id);
    QList<ChoiceCard*> cards() const { return m_cards; }

  signals:
    void chosen(qint64 id);

  private:
    void clear();
    void showLoading();
    void showError(bool isFrench);
    void showOptions(const QList<Option>& options, std::optional<qint64> chosenId);

    ChoiceCard::Look m_look;
    std::function<void()> m_onRetry;
    QVBoxLayout* m_rows;
    QList<ChoiceCard*> m_cards;
    QList<qint64> m_ids;
};
