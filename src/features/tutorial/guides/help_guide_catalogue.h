#pragma once
// The help guides of every area, read once from the table compiled into the
// App (assets/help/guides.json) and registered area by area. The show-me
// actions open screens of other areas, so the application sets them by guide
// id; a guide without one shows no button.
//
// A body line holding "{setting:KEY}" is a deployment setting (a support
// contact): it shows with the configured value, and not at all when the
// setting is empty.
#include "features/tutorial/models/help_guide.h"
#include "features/tutorial/services/tutorial_registry.h"

namespace HelpGuideCatalogue {
using Action = HelpGuide::OpenAction;

void setAction(const QString& guideId, Action action);
void clearActions();
// The guides of `area`, in catalogue order, with their actions.
QList<HelpGuide> guides(GuideArea area);
// Reads a table of guides; entries that do not read are skipped.
QList<std::pair<QString, HelpGuide>> parse(const QByteArray& json);
} // namespace HelpGuideCatalogue
