#pragma once
// The two window adaptations of start-up: the styling done once
// (`setUpMacPlatform`) and the light or dark appearance kept in step with the
// theme (`syncMacBrightness`). Both go through the window-styling layer.
#include <QCoro/QCoroTask>

QCoro::Task<void> setUpMacPlatform();
// Sends only when `dark` differs from the last value sent; never fails.
void syncMacBrightness(bool dark);
