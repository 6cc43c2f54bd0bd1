// A message box as the dialogs ask for it: information shows no icon and OK, a warning
// the warning icon and OK, a question the question icon with はい and いいえ only. A
// question must be answered: Esc and the close box leave it open, since a silent いいえ
// would decide for the user.
#pragma once

#include <QMessageBox>

#include "WindowSystem.h"

class QAbstractButton;

namespace morvane {

class MessageBoxWindow : public QMessageBox {
    Q_OBJECT
  public:
    MessageBoxWindow(const QString& caption, const QString& text, BoxKind kind,
                     QWidget* parent = nullptr);

    // The answer once the box has closed.
    BoxAnswer Answer() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool MustBeAnswered() const { return m_kind == BoxKind::Question; }

    BoxKind m_kind;
    QAbstractButton* m_yes = nullptr;
};

}  // namespace morvane
