#pragma once
// A strip of pages side by side, wider than the widget that holds it, slid
// sideways through it to show one page at a time (a pager), says so where it
// is built: what lies left and right of its holder is out of view by design.
class QWidget;

namespace DeskSlidingTrack {
void declare(QWidget* track);
bool declared(const QWidget* track);
} // namespace DeskSlidingTrack
