#pragma once
// The targets of the assistant tour, carried as object names by the widgets
// they point at. The header has no place on the desktop.
#include <QString>

struct AskZelkTutorialKeys {
    static inline const QString header = QStringLiteral("tuto-zelk-header");
    static inline const QString conversation = QStringLiteral("tuto-zelk-conversation");
    static inline const QString input = QStringLiteral("tuto-zelk-input");
    static inline const QString recap = QStringLiteral("tuto-zelk-recap");
    static inline const QString send = QStringLiteral("tuto-zelk-send");
    static inline const QString quickReplies = QStringLiteral("tuto-zelk-quick-replies");
};
