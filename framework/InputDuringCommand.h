// The user's input while a command runs. A long command lets the window repaint in the
// middle of it; keys and clicks made meanwhile are dropped, never delivered after it: an
// Enter or a click on the start button made during a run would otherwise start a second
// run on the freshly listed files as soon as the first ends. The counting is the same
// on every system; each window binding says how its system drops the queued input.
#pragma once

namespace morvane {

class InputDuringCommand {
  public:
    // Removes the user's input queued for the program's windows without delivering it;
    // it may process what else is pending (repaints, timers).
    using DropQueuedInput = void (*)();

    explicit InputDuringCommand(DropQueuedInput drop) : m_drop(drop) {}

    // A command of a dialog window starts and ends; commands nest (a message box or a
    // secondary dialog inside a command runs commands of its own). The outermost
    // command's end drops input that came after its last repaint.
    void BeginCommand();
    void EndCommand();

    // A repaint in the middle of a command: drops the input queued so far and notes that
    // more may queue before the command ends.
    void Repaint();

    // Before a window opens inside a command that has repainted: input meant for the
    // busy window must not answer the new one.
    void BeforeModalWindow();

  private:
    DropQueuedInput m_drop;
    int m_depth = 0;
    bool m_repainted = false;  // the running command has repainted, so input may have queued
};

}  // namespace morvane
