#pragma once
// A French/English text pair: every tour and help text is one.
#include <QString>

struct L {
    QString fr;
    QString en;

    // English for exactly "en"; French, the default language, for any other code.
    const QString& of(const QString& languageCode) const { return languageCode == u"en" ? en : fr; }
    const QString& of(bool french) const { return french ? fr : en; }
    bool operator==(const L&) const = default;
};
