#pragma once
// The question asked before a navigation throws away what the user typed or
// picked and has not saved, in a page of the router or in a sheet or dialog
// over it (the frame's sidebar and shortcuts, a notification's tap): "Leave
// without saving?", with "Keep editing" as the answer Enter and Escape give.
#include <QCoro/QCoroTask>

class QWidget;

namespace LeaveQuestion {
// Whether a page of the router, or a sheet or dialog open in the window of
// `context`, holds unsaved input.
bool inputHeld(const QWidget* context);
// Whether the question shows now: a way out taken meanwhile asks nothing more.
bool isShown();
// True at once when nothing holds unsaved input. Otherwise asks over the
// window of `context`: once the user chose to leave, the sheets and dialogs
// over the window close and the answer is true. False while the question
// already shows.
QCoro::Task<bool> mayLeave(QWidget* context);
} // namespace LeaveQuestion
