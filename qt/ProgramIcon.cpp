#include "ProgramIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace morvane {

namespace {

constexpr const char* kPictureResource = ":/io.github.morvane.Morvane.svg";
constexpr int kStaticIconSize = 32;

// Draws the picture afresh for each size rather than scaling one bitmap.
class ProgramIconEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        QSvgRenderer picture{QString::fromLatin1(kPictureResource)};
        picture.render(painter, rect);
    }

    // Qt asks for the size in device pixels and sets the pixel ratio itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("morvane-program-icon"); }
};

}  // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}

QPixmap ProgramPixmap() {
    return ProgramIcon().pixmap(QSize(kStaticIconSize, kStaticIconSize),
                                qGuiApp->devicePixelRatio());
}

}  // namespace morvane
