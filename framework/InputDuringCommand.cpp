/*
 * A depth counter and a repaint flag decide when queued input is dropped.
 */
#include "InputDuringCommand.h"

namespace morvane {

void InputDuringCommand::BeginCommand() {
    ++m_depth;
}

void InputDuringCommand::EndCommand() {
    // An unmatched end leaves the depth at 0 and drops nothing.
    if (m_depth > 0 && --m_depth == 0 && m_repainted) {
        m_repainted = false;
        m_drop();
    }
}

void InputDuringCommand::Repaint() {
    m_repainted = m_depth > 0;
    m_drop();
}

void InputDuringCommand::BeforeModalWindow() {
    if (m_repainted) {
        m_drop();
    }
}

}  // namespace morvane
