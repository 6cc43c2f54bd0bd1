// The binding's own widget classes. A button's check state is the dialog model's alone:
// a click never toggles it by itself, the binding shows what the model holds after the
// click. Each class has a name of its own, so that assistive technology gets the
// binding's accessible interfaces for them (ControlAccessible.h).
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

namespace morvane {

class ControlPushButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;  // a checked one stands out in any palette
};

class ControlRadioButton : public QRadioButton {
    Q_OBJECT
  public:
    using QRadioButton::QRadioButton;

  protected:
    void nextCheckState() override {}
};

class ControlCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {}
};

class ControlListView : public QListView {
    Q_OBJECT
  public:
    using QListView::QListView;
};

// The edit an up-down steps: with its up-down it is one spin button to assistive
// technology.
class ControlSpinEdit : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;
};

// A group box drawn as the dialogs know it: the title sits on the frame's top line,
// whatever the style draws by itself.
class ControlGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace morvane
