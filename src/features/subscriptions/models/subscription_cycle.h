#pragma once
// How often a subscription is paid. The declaration order is the order in
// which a cycle is looked up by its stored identifier.
#include <QString>
#include <array>
#include <optional>

enum class SubscriptionCycle { weekly, monthly, quarterly, yearly };

namespace SubscriptionCycles {
inline constexpr std::array<SubscriptionCycle, 4> kAll = {
    SubscriptionCycle::weekly, SubscriptionCycle::monthly, SubscriptionCycle::quarterly,
    SubscriptionCycle::yearly};

// Nominal length of one cycle in days (a quarter counts 91).
int days(SubscriptionCycle cycle);
// The identifier written in the stored settings ("weekly", ...).
QString id(SubscriptionCycle cycle);
// The cycle whose identifier equals `text` exactly, else nothing.
std::optional<SubscriptionCycle> fromId(const QString& text);
// Factor that turns one payment of the cycle into a monthly amount.
double monthlyFactor(SubscriptionCycle cycle);
} // namespace SubscriptionCycles
