#pragma once
// The question the frame asks before its navigation throws away what a page
// holds unsaved: "Leave without saving?", with "Keep editing" as the answer
// Enter and Escape give.
#include <QCoro/QCoroTask>

class QWidget;

// True only when the user chose to leave.
QCoro::Task<bool> askLeaveWithoutSaving(QWidget* context, bool french);
