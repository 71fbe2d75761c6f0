#pragma once
// An entry of the help center: its sections and, optionally, the "show me"
// action that opens the guide's screen and plays its tour again.
#include "features/tutorial/models/l.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <functional>

class QWidget;

struct HelpSection {
    L title;
    // Lines separated by "\n"; "•", "-" or "1." followed by a space starts a list item.
    L body;
    QList<L> tips = {};
};

struct HelpGuide {
    using OpenAction = std::function<QCoro::Task<void>(QWidget* context)>;

    QString id;
    QString icon = {}; // Material Icons name
    QColor color = {};
    L title;
    L summary;
    QList<HelpSection> sections;
    OpenAction open = {};
    QStringList keywords = {};
};
