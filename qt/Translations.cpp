/*
 * Makes Japanese the default locale, then loads and installs Qt's Japanese catalogue.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace morvane {

std::unique_ptr<QTranslator> InstallQtTranslations(const QString& folder) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Dates and sizes in the file dialog follow the default locale.
    QLocale::setDefault(japanese);
    auto translator = std::make_unique<QTranslator>();
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // On failure the translator is destroyed here, but the default locale stays Japanese. On
    // success the caller must hold the result, since a destroyed QTranslator leaves the
    // application.
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), from) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator;
}

}  // namespace morvane
