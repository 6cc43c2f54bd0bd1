// Qt's own texts are Japanese once its catalogue is installed; without the catalogue the
// program still starts, in Qt's English.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "Translations.h"
#include "support/TempDir.h"

namespace morvane::test {
namespace {

// Looks up Qt's texts by context and source; translate() gives the source back when no installed
// translator knows it, which is how the tests recognise English. The pointer from
// InstallQtTranslations owns the translation: null without a catalogue, and the Japanese texts
// last only as long as it does.
QString Translated(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

TEST(QtTranslations, QtsOwnTextsAreJapanese) {
    // Copies the default locale, which the install changes, so that later tests in the process get
    // it back.
    const QLocale before;
    {
        const auto translations = InstallQtTranslations();
        ASSERT_NE(translations, nullptr) << "qtbase_ja from qt6-translations-l10n";
        EXPECT_EQ(Translated("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
        EXPECT_EQ(Translated("QFileDialog", "Back"), QStringLiteral("戻る"));
        EXPECT_EQ(Translated("QLineEdit", "&Undo"), QStringLiteral("元に戻す(&U)"));
        EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    }
    EXPECT_EQ(Translated("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"))
        << "the translator leaves with its owner";
    QLocale::setDefault(before);
}

TEST(QtTranslations, AMissingCatalogueLeavesQtsTexts) {
    TempDir empty;
    const QLocale before;
    // An empty folder to search stands for a system without the catalogue.
    EXPECT_EQ(InstallQtTranslations(QString::fromStdString(empty.Path())), nullptr);
    EXPECT_EQ(Translated("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace morvane::test
