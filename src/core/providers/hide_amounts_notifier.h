#pragma once
// The switch that hides every money amount on screen behind a fixed mask,
// stored in the preferences; amounts are shown until the user hides them.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>

class HideAmountsNotifier : public StateNotifier<bool> {
  public:
    static inline const QString kHideAmountsKey = QStringLiteral("home_hide_balances");

    HideAmountsNotifier();
    // A failed write is ignored: the state holds for this run.
    QCoro::Task<void> set(bool hidden);
    QCoro::Task<void> toggle();
};

extern const NotifierProvider<HideAmountsNotifier> hideAmountsProvider;

// Six bullets, whatever the amount, so that its length tells nothing.
inline const QString kAmountMask = QStringLiteral("••••••");

// The mask when `hidden`, else `text` unchanged.
inline QString maskAmount(const QString& text, bool hidden)
{
    return hidden ? kAmountMask : text;
}
