#include "DialogFont.h"

#include <QString>
#include <QStringList>

namespace morvane {

void InstallFontSubstitutes() {
    // fontconfig knows nothing of the Windows faces; without these the dialogs fall back
    // to whatever face has the glyphs, with other metrics and so another layout.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
}

QFont DialogFont(const DialogTemplate& dialogTemplate) {
    const QString family = QString::fromUtf8(
        dialogTemplate.fontName.data(), static_cast<qsizetype>(dialogTemplate.fontName.size()));
    QFont font(family);
    font.setPointSize(dialogTemplate.pointSize);
    return font;
}

}  // namespace morvane
