#include "UpDownWidget.h"

#include <QResizeEvent>
#include <QToolButton>

namespace morvane {
namespace {

// An arrow shows no text, so assistive technology is told what it does.
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDownWidget::UpDownWidget(QWidget* parent)
    : QWidget(parent),
      m_up(MakeArrow(this, Qt::UpArrow, QStringLiteral("増やす"))),
      m_down(MakeArrow(this, Qt::DownArrow, QStringLiteral("減らす"))) {
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { Q_EMIT Stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Q_EMIT Stepped(-1); });
}

void UpDownWidget::resizeEvent(QResizeEvent* event) {
    // The buttons share the control's height however small the template made it, so no
    // layout with minimum sizes.
    const int w = event->size().width();
    const int h = event->size().height();
    m_up->setGeometry(0, 0, w, h / 2);
    m_down->setGeometry(0, h / 2, w, h - h / 2);
}

}  // namespace morvane
