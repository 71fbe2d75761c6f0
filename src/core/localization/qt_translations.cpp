#include "core/localization/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {
QPointer<QTranslator>& installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}
} // namespace

bool QtTranslations::apply(AppLanguage language)
{
    QPointer<QTranslator>& current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
    }
    if (language == AppLanguage::english)
        return true;
    // Owned by the application object, so that it goes with it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale(QLocale::French);
    // "qt_fr" gathers every module's catalogue; "qtbase_fr" alone serves where it is missing.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder) &&
        !translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    current = translator;
    return true;
}
