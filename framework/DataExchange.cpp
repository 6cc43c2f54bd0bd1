/*
 * Copies strings between bound fields and a dialog's edits, walking the same binding list in both
 * directions. Fields are held as plain pointers, so each must stay alive for as long as Refresh or
 * Push can run.
 */
#include "DataExchange.h"

#include "CodePageLength.h"

namespace morvane {

DataExchange::DataExchange(DialogModel& model, IWindowSystem& windowSystem,
                           std::string limitCaption)
    : m_model(model), m_windowSystem(windowSystem), m_limitCaption(std::move(limitCaption)) {}

void DataExchange::Bind(int editId, std::string* field, std::size_t limit) {
    m_bindings.push_back({editId, field, limit});
}

bool DataExchange::Refresh() {
    for (const Binding& binding : m_bindings) {
        const std::string& text = m_model.Text(binding.id);
        // Text exactly at the limit passes. On a refusal this edit's field and those after it keep
        // their old values.
        if (binding.limit != 0 && CodePageLength(text) > binding.limit) {
            m_windowSystem.MessageBox(m_limitCaption,
                                      std::to_string(binding.limit) + " 文字以内で入力してください",
                                      BoxKind::Warning);
            return false;
        }
        *binding.field = text;
    }
    return true;
}

void DataExchange::Push() {
    std::vector<int> changed;
    for (const Binding& binding : m_bindings) {
        m_model.SetLimit(binding.id, binding.limit);
        // Only edits that really changed are remembered for the events below.
        if (m_model.SetTextQuietly(binding.id, *binding.field)) {
            changed.push_back(binding.id);
        }
    }
    for (int id : changed) {
        m_model.RaiseTextChanged(id);
    }
}

}  // namespace morvane
