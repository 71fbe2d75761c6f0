#pragma once
// How a page pushed on the router's navigator is presented inside the main
// layout: the home page as it is, some pages full-window over the backdrop,
// every other page as a side panel (900 px for search, else 760 px) — unless
// its widget carries the DesktopNativePage marker, which makes it full-window.
#include <QString>

class QWidget;

// Marker for page widgets that lay themselves out for the whole content area.
class DesktopNativePage {
  public:
    virtual ~DesktopNativePage() = default;
};

namespace DesktopPageTransitions {
enum class Kind { Plain, FullPage, SidePanel };
struct Presentation {
    Kind kind = Kind::Plain;
    int panelWidth = 0;
    bool operator==(const Presentation&) const = default;
};

bool isFullPageName(const QString& routeName);
int panelWidthFor(const QString& routeName);
// `isEntry`: the frame shows the entry layout; `isNative`: the page carries the marker.
Presentation presentationFor(const QString& routeName, bool isEntry, bool isNative);
bool isNative(const QWidget* page);
// The page placed in its presentation (itself when plain); the result owns the page.
// A presentation made for `parent` is made in it: the page then joins the
// window once, not once into the presentation and again with it (each move
// restyles every widget of the page).
QWidget* present(QWidget* page, const Presentation& presentation, QWidget* parent = nullptr);
// The default duration of a page's fade-upwards transition.
inline constexpr int kPageDurationMs = 300;
} // namespace DesktopPageTransitions
