// The window built from a template: one widget per row at the converted position, the
// template's captions and its font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

#include "QtDialogBinding.h"
#include "qt/RecordingDialog.h"
#include "support/ScriptedWindowSystem.h"

namespace morvane::test {
namespace {

// Windows' dialog base units from the font, and the conversion of each edge.
struct Units {
    int x, y;
    explicit Units(const QFont& font) {
        const QFontMetrics metrics(font);
        // The average width of the 52 letters, rounded to the nearest pixel. Dividing by 52.0
        // keeps the fraction for lround: a run of 400 pixels gives 7.69 and so 8, where integer
        // division would give 7.
        x = static_cast<int>(
            std::lround(metrics.horizontalAdvance(QStringLiteral(
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                        52.0));
        y = metrics.height();
    }
    // One horizontal unit is a quarter of x. Halves round away from zero: with x = 7, 10 units are
    // 17.5 and become 18 pixels.
    int X(int units) const { return static_cast<int>(std::lround(units * x / 4.0)); }
    int Y(int units) const { return static_cast<int>(std::lround(units * y / 8.0)); }
    // Both edges are converted from the dialog's origin and the size is what lies between them, so
    // neighbouring rows meet without a gap. Equal widths in units can therefore differ in pixels:
    // with x = 7, a row one unit wide covers 2 pixels at unit 1 (2 to 4) but 1 pixel at unit 2 (4
    // to 5). The corners QRect takes are inclusive, hence the - 1.
    QRect Rect(const ControlTemplate& row) const {
        return QRect(QPoint(X(row.x), Y(row.y)),
                     QPoint(X(row.x + row.w) - 1, Y(row.y + row.h) - 1));
    }
};

class DialogWindow : public ::testing::Test {
  protected:
    // The order matters: the dialog is built on the window system and the window on the dialog,
    // and they are destroyed in reverse.
    ScriptedWindowSystem windowSystem;
    RecordingDialog dialog{windowSystem};
    QtDialogBinding window{dialog};
};

TEST_F(DialogWindow, UsesTheIpaGothicForTheTemplateFace) {
    // QFontInfo reports the font that was really matched, not the one asked for, so this fails
    // where the font is not installed.
    EXPECT_EQ(QFontInfo(window.font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(window.font().pointSize(), 9);
}

TEST_F(DialogWindow, EveryRowHasAWidgetAtItsConvertedRectangle) {
    const Units units(window.font());
    // A zero unit would collapse the expected rectangles, so the test stops here.
    ASSERT_GT(units.x, 0);
    ASSERT_GT(units.y, 0);
    EXPECT_EQ(window.BaseUnits().x, units.x);
    EXPECT_EQ(window.BaseUnits().y, units.y);
    const auto rows = dialog.Model().Template().controls;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlTemplate& row = rows[i];
        SCOPED_TRACE(row.id);
        QWidget* widget = window.RowWidget(i);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), &window);
        // A row with id -1 cannot be looked up by id; it is reached only by its index.
        if (row.id != -1) {
            EXPECT_EQ(window.ControlWidget(row.id), widget);
        }
        // An icon takes just its position from the template; its size stays 32 by 32 pixels
        // whatever the font.
        if (row.kind == ControlKind::StaticIcon) {
            EXPECT_EQ(widget->geometry(), QRect(units.X(row.x), units.Y(row.y), 32, 32));
        } else if (row.id == res::kDigitsEdit || row.id == res::kDigitsUpDown) {
            // The up-down is aligned right: it sits on the digits field's right edge, and
            // the field gives up its width.
            const QRect field = units.Rect(rows[i - (row.id == res::kDigitsUpDown ? 1 : 0)]);
            // Relies on the up-down's row coming directly after the digits row: the field is found
            // one row back from the up-down, and the up-down's width one row on from the field.
            const int upDownWidth =
                units.Rect(rows[i + (row.id == res::kDigitsEdit ? 1 : 0)]).width();
            // For a field from 100 to 149 and an up-down 17 wide, the field keeps 100 to 132 and
            // the up-down starts at 149 - 17 + 1 = 133. The up-down takes the field's top and
            // height, not those of its own row.
            EXPECT_EQ(widget->geometry(), row.id == res::kDigitsEdit
                                              ? field.adjusted(0, 0, -upDownWidth, 0)
                                              : QRect(field.right() - upDownWidth + 1, field.y(),
                                                      upDownWidth, field.height()));
        } else {
            EXPECT_EQ(widget->geometry(), units.Rect(row));
        }
    }
    // An index one past the last row gives null.
    EXPECT_EQ(window.RowWidget(rows.size()), nullptr);
}

TEST_F(DialogWindow, IsAFixedWindowWithTheTemplatesMarginAndCaption) {
    // Edge and margin are added in units and converted once. With y = 15, 356 units give 668
    // pixels, while 349 and 7 converted apart give 654 + 13 = 667.
    const Units units(window.font());
    // The farthest controls end at 284 (right) and 349 (bottom); 7 units of margin follow.
    EXPECT_EQ(window.size(), QSize(units.X(291), units.Y(356)));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Morvane"));
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.acceptDrops());
}

TEST_F(DialogWindow, ShowsTheTemplatesCaptionsAndTheModelsState) {
    struct Caption {
        int id;
        const char* text;
    };
    const Caption captions[] = {
        {res::kBrowseButton, "参照"},
        {res::kSerialMode, "連番名変換"},
        {res::kStartButton, "名前変更開始"},
        {res::kListGroup, "変換候補のファイル"},
        {res::kExtensionLabel, "変更するファイルの拡張子 ："},
        {res::kCountCaption, "ｵﾌﾞｼﾞｪｸﾄ数"},
        {res::kRememberFolder, "入力したファイルのフォルダを次回も使う"},
    };
    for (const Caption& caption : captions) {
        SCOPED_TRACE(caption.id);
        QWidget* widget = window.ControlWidget(caption.id);
        // Stays empty when the widget is missing or of none of the three types, so the comparison
        // below fails instead of crashing.
        QString shown;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            shown = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            shown = group->title();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            shown = label->text();
        }
        EXPECT_EQ(shown, QString::fromUtf8(caption.text));
    }
    // The one row nobody addresses still shows its caption.
    const auto rows = dialog.Model().Template().controls;
    const auto unnamed = std::find_if(rows.begin(), rows.end(),
                                      [](const ControlTemplate& row) { return row.id == -1; });
    ASSERT_NE(unnamed, rows.end());
    // The row's position in the template is also its index for RowWidget.
    auto* notice = qobject_cast<QGroupBox*>(
        window.RowWidget(static_cast<std::size_t>(unnamed - rows.begin())));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), QStringLiteral("お知らせ"));
    EXPECT_FALSE(qobject_cast<QLabel*>(window.ControlWidget(res::kIconStatic))->pixmap().isNull());
    EXPECT_NE(qobject_cast<QListView*>(window.ControlWidget(res::kCandidateList)), nullptr);
    auto* progress = qobject_cast<QProgressBar*>(window.ControlWidget(res::kProgress));
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isTextVisible());
}

TEST_F(DialogWindow, DropsReachTheWindowNotTheEditsOrTheList) {
    for (const int id : {res::kFolderEdit, res::kNewNameEdit, res::kExtensionEdit, res::kDigitsEdit,
                         res::kStartNumberEdit, res::kNewExtensionEdit}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(window.ControlWidget(id)->acceptDrops());
    }
    auto* list = qobject_cast<QListView*>(window.ControlWidget(res::kCandidateList));
    EXPECT_FALSE(list->acceptDrops());
    // In a scroll area the viewport is the widget under the pointer, so it has to refuse drops as
    // well as the list itself.
    EXPECT_FALSE(list->viewport()->acceptDrops());
}

}  // namespace
}  // namespace morvane::test
