// The checked mode button is plain in every style and palette Qt offers, dark ones
// included: it stands apart from the unchecked ones by more than a shade. With
// MORVANE_SCREENSHOTS set to a folder, the window is saved there in each, to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <cmath>

#include "QtDialogBinding.h"
#include "qt/RecordingDialog.h"
#include "support/ScriptedWindowSystem.h"

namespace morvane::test {
namespace {

using namespace res;

// Fills the active and inactive groups alike, so the colours do not depend on whether the window
// has the focus. The shades keep the order that styles draw edges with: Dark 25, Mid 40, Button
// 53, Midlight 66, Light 80.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor text(230, 230, 230);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Light, QColor(80, 80, 80));
        dark.setColor(group, QPalette::Midlight, QColor(66, 66, 66));
        dark.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        dark.setColor(group, QPalette::Dark, QColor(25, 25, 25));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return dark;
}

// Black and white, as a high-contrast desktop sets them.
QPalette HighContrastPalette() {
    // This constructor works out the remaining roles from the two colours given, which from black
    // leaves nothing readable. Texts and edge shades are therefore set to white below, and
    // setColor without a group covers the disabled state too.
    QPalette contrast(Qt::black, Qt::black);  // buttons and window black
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Light,
          QPalette::Dark, QPalette::Mid}) {
        contrast.setColor(role, Qt::white);
    }
    contrast.setColor(QPalette::Base, Qt::black);
    contrast.setColor(QPalette::Highlight, QColor(255, 255, 0));
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    return contrast;
}

// The mean colour inside a button, away from its frame.
QColor MeanColour(const QImage& image) {
    // Leaves out four pixels on each side, so an image of 80 by 24 is averaged over 72 by 16. The
    // caption's pixels count as well, but the background outweighs them.
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red();
            green += pixel.green();
            blue += pixel.blue();
            ++count;
        }
    }
    const auto mean = [count](double sum) { return static_cast<int>(std::lround(sum / count)); };
    // An image of eight pixels or less in either direction has no inside. The count is then 0, and
    // an invalid colour is returned before the mean would divide by it.
    return count == 0 ? QColor() : QColor(mean(red), mean(green), mean(blue));
}

// The straight-line distance in red, green and blue. Two greys 35 steps apart are about 60.6 from
// each other and pass the limit of 60 used below; 34 steps give about 58.9 and do not.
double Distance(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

TEST(CheckedMode, StandsApartInEveryStyleAndPalette) {
    // The style is remembered by name, not by pointer, because setStyle deletes the style object
    // it replaces.
    const QString styleBefore = QApplication::style()->name();
    const QPalette paletteBefore = QApplication::palette();
    const QString screenshots = qEnvironmentVariable("MORVANE_SCREENSHOTS");
    for (const QString& styleName : QStyleFactory::keys()) {
        // Set before the table of palettes is built, since the first row asks the current style
        // for its standard palette.
        QApplication::setStyle(styleName);
        const std::pair<const char*, QPalette> palettes[] = {
            {"standard", QApplication::style()->standardPalette()},
            {"dark", DarkPalette()},
            {"high contrast", HighContrastPalette()},
        };
        for (const auto& [paletteName, palette] : palettes) {
            SCOPED_TRACE(styleName.toStdString() + ", " + paletteName);
            QApplication::setPalette(palette);
            // Every combination gets a new dialog and window, made after style and palette are in
            // place, with the serial mode checked from the start.
            ScriptedWindowSystem windowSystem;
            RecordingDialog dialog(windowSystem);
            dialog.Initialize();
            QtDialogBinding window(dialog);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            const QColor checked = MeanColour(window.ControlWidget(kSerialMode)->grab().toImage());
            for (const int unchecked : {kExtensionMode, kUpperMode, kLowerMode}) {
                const QColor other = MeanColour(window.ControlWidget(unchecked)->grab().toImage());
                // The styles' own sunken look differs by a few steps of 255.
                EXPECT_GE(Distance(checked, other), 60.0)
                    << unchecked << ": " << checked.name().toStdString() << " against "
                    << other.name().toStdString();
            }
            if (!screenshots.isEmpty()) {
                // The name joins style and palette, as in "Fusion-dark.png". The folder must
                // already exist, as save does not create it.
                window.grab().save(
                    QDir(screenshots)
                        .filePath(QStringLiteral("%1-%2.png")
                                      .arg(styleName, QString::fromUtf8(paletteName))));
            }
        }
    }
    // Style and palette belong to the whole application, so tests that run later in this process
    // would otherwise inherit the last combination.
    QApplication::setStyle(styleBefore);
    QApplication::setPalette(paletteBefore);
}

}  // namespace
}  // namespace morvane::test
