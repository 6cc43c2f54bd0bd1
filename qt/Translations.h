// Qt's own texts in Japanese: the file dialog, the edits' context menus and the standard
// buttons speak the program's language whatever the desktop's is.
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

namespace morvane {

// Loads Qt's Japanese catalogue from folder (Qt's translations folder when empty) and
// installs it for as long as the returned translator lives; nullptr when the catalogue
// is missing, and the program goes on with Qt's English texts.
std::unique_ptr<QTranslator> InstallQtTranslations(const QString& folder = QString());

}  // namespace morvane
