#pragma once
// The secondary screens the profile opens that belong to other parts of the
// application (security settings, reminders, places, help centre...). The
// application registers each one as it lands; a row whose screen is not
// registered shows disabled instead of opening nothing.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace ProfileDestinations {
// A bounded sheet 680 wide at the full height cap, or a full page over the
// desktop backdrop.
enum class Presentation { Sheet, Page };

struct Destination {
    Presentation presentation = Presentation::Page;
    std::function<QWidget*()> build;
};

// Keyed by the row's text key ("app_lock", "reminders", "zelk_guide"...).
void set(const QString& rowKey, Destination destination);
void clear(const QString& rowKey);
std::optional<Destination> find(const QString& rowKey);
} // namespace ProfileDestinations
