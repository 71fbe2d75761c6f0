#pragma once
// The panel a desktop planning view shows when its first load failed and it
// has nothing to show: the error in words and a button to try again. It also
// tries again by itself when the server answers after being unreachable.
#include <QString>
#include <functional>

class DeskEmpty;

DeskEmpty* planningLoadError(const QString& message, bool french, std::function<void()> onRetry);
