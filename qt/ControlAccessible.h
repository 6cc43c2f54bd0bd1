// What assistive technology sees of the binding's buttons and list, and how it acts on
// them. States come from the dialog model (a mode button is a radio button of its group,
// checked when the model says so); acts take the user's own path: Press and Toggle click
// the button, an item's Toggle selects it and Activate opens it as a double-click does.
#pragma once

namespace morvane {

// Installs the interfaces for the classes of ControlWidgets.h; once is enough.
void InstallControlAccessibility();

}  // namespace morvane
