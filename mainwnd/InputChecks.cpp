// The input checks a run makes before it touches anything, in its rule's order, and the
// reading of the run's inputs from the fields. The preview makes the same checks.
#include "CRenameDlg.h"
#include "InputRows.h"
#include "ResourceIds.h"

namespace morvane {

using namespace res;

// The field checks, the reading of the inputs, then the checks on the list: a failure
// has been shown and the controls reset when this returns false.
bool CRenameDlg::CheckInputs(const RenameRule& rule) {
    for (InputRow row : rule.fieldChecks) {
        if (!CheckInput(row, rule)) {
            return false;
        }
    }
    if (!ReadRunInputs(rule)) {
        return false;
    }
    // Every entry counts, whatever its kind.
    m_nEntryCount = Model().Count(kCandidateList);
    for (InputRow row : rule.listChecks) {
        if (!CheckInput(row, rule)) {
            return false;
        }
    }
    return true;
}

bool CRenameDlg::CheckInput(InputRow row, const RenameRule& rule) {
    const DialogModel& model = Model();
    switch (row) {
        case InputRow::FolderEmpty:
            return Require(model.TextLength(kFolderEdit) != 0, row, rule);
        case InputRow::ExtensionEmpty:
            return Require(model.TextLength(kExtensionEdit) != 0, row, rule);
        case InputRow::NewNameEmpty:
            return Require(model.TextLength(kNewNameEdit) != 0, row, rule);
        case InputRow::StartNumberEmpty:
            return Require(model.TextLength(kStartNumberEdit) != 0, row, rule);
        case InputRow::StartNumberNotDigits: {
            if (!RefreshFields()) {
                ResetAfterRun(rule);
                return false;
            }
            const std::string startNumber = m_strStartNumber;
            PushFields();
            return Require(StartNumberIsDigits(startNumber), row, rule);
        }
        case InputRow::DigitsEmpty:
            return Require(model.TextLength(kDigitsEdit) != 0, row, rule);
        case InputRow::DigitsOutOfRange: {
            if (!RefreshFields()) {
                ResetAfterRun(rule);
                return false;
            }
            const std::optional<std::int32_t> width = WidthOfDigits(m_strDigits);
            PushFields();
            if (!Require(width.has_value(), row, rule)) {
                return false;
            }
            m_nDigits = *width;
            return true;
        }
        case InputRow::ListEmpty:
            return Require(m_nEntryCount != 0, row, rule);
        case InputRow::StartNumberTooLarge:
            return Require(NumberFitsWidth(m_nNumber, m_nDigits), row, rule);
        case InputRow::NumbersRunOut:
            return Require(NumbersLast(m_nEntryCount, m_nNumber, m_nDigits), row, rule);
        case InputRow::NewExtensionEmpty:
            return Require(model.TextLength(kNewExtensionEdit) != 0, row, rule);
        case InputRow::PatternInvalid:
            return Require(m_inputs.replace == nullptr || !m_inputs.replace->Error(), row, rule);
    }
    return false;
}

// The start number has at most five digits (the field's limit), so the number fits.
bool CRenameDlg::ReadRunInputs(const RenameRule& rule) {
    if (!RefreshFields()) {
        ResetAfterRun(rule);
        return false;
    }
    m_szPath = m_strFolder;
    if (rule.numbersEntries) {
        m_inputs.baseName = m_strNewName;
        m_nNumber = ValueOfStartNumber(m_strStartNumber);
    }
    m_inputs.extension = m_strExtension;
    m_inputs.newExtension = m_strNewExtension;
    PushFields();
    m_inputs.digits = m_nDigits;
    m_inputs.characters = &m_system.NameCharacters();
    m_inputs.wildcardFromFields = FieldsHoldWildcard(rule, m_inputs);
    return true;
}

// The validation failure: the row's status text stays visible while its box is open.
bool CRenameDlg::Require(bool holds, InputRow row, const RenameRule& rule) {
    if (holds) {
        return true;
    }
    const InputErrorText text = TextOf(row);
    SetStatus(text.status);
    WindowSystem().MessageBox(kInputErrorCaption, text.box, BoxKind::Warning);
    ResetAfterRun(rule);
    return false;
}

}  // namespace morvane
