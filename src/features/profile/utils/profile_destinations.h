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
// A bounded sheet 680 wide at the full height cap, a full page over the
// desktop backdrop, or an action that leaves the application (the privacy
// page opens in the system browser) and opens no screen of its own.
enum class Presentation { Sheet, Page, External };

struct Destination {
    Presentation presentation = Presentation::Page;
    // The screen of a sheet or a page.
    std::function<QWidget*()> build;
    // What an external destination runs, given the profile as its context.
    std::function<void(QWidget*)> run;
};

Destination sheet(std::function<QWidget*()> build);
Destination page(std::function<QWidget*()> build);
Destination external(std::function<void(QWidget*)> run);

// Keyed by the row's text key ("app_lock", "reminders", "zelk_guide"...).
void set(const QString& rowKey, Destination destination);
void clear(const QString& rowKey);
// Nothing when the key has no destination, or one without what it needs.
std::optional<Destination> find(const QString& rowKey);
} // namespace ProfileDestinations
