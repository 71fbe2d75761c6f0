#pragma once
// The help center's "show me" actions: each brings the user back to the main
// view, opens a screen and leaves a replay request so that the screen's tour
// plays again even when seen. They act through TutorialService::instance().
#include <QCoro/QCoroTask>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

// Selects a main-navigation slot with a tab tour (0 home, 1 assistant, 4 profile)
// and plays its tour; 3 goes to planning; any other slot does nothing.
QCoro::Task<void> openTabAndPlay(QWidget* context, int tab, QString tourId);
// Shows planning (on `segment` when given) and asks its screen to play its tours.
QCoro::Task<void> openPlanningAndPlay(QWidget* context, std::optional<int> segment, QString tourId);
// Pushes the route `location` ("/add-expense") on the router; completes when it closes.
QCoro::Task<void> pushRouteAndPlay(QWidget* context, QString location, QString tourId);
// Pushes the page that `builder` makes as a full page; completes when it closes.
QCoro::Task<void> pushAndPlay(QWidget* context, std::function<QWidget*()> builder, QString tourId);
// Opens the form that `builder` makes in a sheet (at most 620 wide); gives what it closed with.
QCoro::Task<std::optional<QVariant>> openFormAndPlay(QWidget* context, std::function<QWidget*()> builder,
                                                     QString tourId);
