// The window icon is drawn afresh at every size asked for, never scaled from one bitmap.
#include <gtest/gtest.h>

#include <QImage>

#include "ProgramIcon.h"

namespace morvane::test {
namespace {

TEST(ProgramIconQt, IsDrawnAtEverySizeAndPixelRatio) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 22, 32, 48, 64, 128, 256, 512}) {
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::to_string(size) + " at " + std::to_string(ratio));
            const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
            ASSERT_EQ(pixmap.size(), QSize(size, size) * ratio);
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            const QImage image = pixmap.toImage();
            const int last = image.width() - 1;
            // The picture leaves its corners clear and fills its middle.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(last, last)), 0);
            EXPECT_EQ(qAlpha(image.pixel(last / 2, last * 3 / 4)), 255);
        }
    }
}

// A large size drawn from the picture has edges a few pixels wide, where a 32 x 32
// bitmap blown up to 256 would have steps 8 pixels wide.
TEST(ProgramIconQt, StaysSharpWhenLarge) {
    const QImage image = ProgramIcon().pixmap(QSize(256, 256)).toImage();
    // Across the bottom edge of the folder, from inside to outside.
    int partlyCovered = 0;
    for (int y = 200; y < 240; ++y) {
        const int alpha = qAlpha(image.pixel(128, y));
        if (alpha != 0 && alpha != 255) {
            ++partlyCovered;
        }
    }
    EXPECT_LE(partlyCovered, 2);
    EXPECT_EQ(qAlpha(image.pixel(128, 215)), 255);
    EXPECT_EQ(qAlpha(image.pixel(128, 225)), 0);
}

}  // namespace
}  // namespace morvane::test
