// The data exchange of a dialog: string fields bound to edits, each with a limit counted
// as the legacy code page counts (CodePageLength.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DialogModel.h"
#include "WindowSystem.h"

namespace morvane {

class DataExchange {
  public:
    DataExchange(DialogModel& model, IWindowSystem& windowSystem, std::string limitCaption);

    // Binds a field to an edit; limit 0 means none. Bind in the dialog's exchange order.
    void Bind(int editId, std::string* field, std::size_t limit);

    // Refresh the fields: reads every edit into its field, in order. An edit holding more
    // than its limit stops the refresh with the limit message (a warning) and
    // returns false; fields before it have been read.
    bool Refresh();

    // Push the fields: writes every field whose edit text differs and sets each edit's
    // input limit. All edits are written first and their text-changed events raised
    // after, in order, so a handler that refreshes meanwhile reads the pushed values.
    void Push();

  private:
    struct Binding {
        int id;
        std::string* field;
        std::size_t limit;
    };
    DialogModel& m_model;
    IWindowSystem& m_windowSystem;
    std::string m_limitCaption;
    std::vector<Binding> m_bindings;
};

}  // namespace morvane
