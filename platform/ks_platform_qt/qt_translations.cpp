#include "ks_platform_qt/qt_translations.h"

#include "ks_platform/logger.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace ks
{

bool QtTranslations::use(const QLocale& locale)
{
    static QPointer<QTranslator> installed;
    auto* application = QCoreApplication::instance();
    if (!application)
        return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>(application);
    // Tries qtbase_nl_NL, then qtbase_nl, and so on along the locale's user-interface languages.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        // Qt's source texts are English already.
        if (locale.language() == QLocale::English || locale.language() == QLocale::C)
            return true;
        Logger::get("QtTranslations")
            .warning("No Qt catalogue for " + locale.name().toStdString() + " in " + folder.toStdString()
                     + ": Qt's own texts stay English");
        return false;
    }
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

} // namespace ks
