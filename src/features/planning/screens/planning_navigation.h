#pragma once
// Where the planning views lead: a subscription's page, pushed as a full page.
#include <QString>

void pushSubscriptionDetailPage(const QString& key);
