// An up-down control: two arrow buttons, up above down. It only reports the user's
// steps; the position lives in the dialog model.
#pragma once

#include <QWidget>

class QToolButton;

namespace morvane {

class UpDownWidget : public QWidget {
    Q_OBJECT
  public:
    explicit UpDownWidget(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

  Q_SIGNALS:
    void Stepped(int delta);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace morvane
