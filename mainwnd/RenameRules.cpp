#include "RenameRules.h"

#include <algorithm>
#include <charconv>

#include "ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr InputRow kSerialFieldChecks[] = {
    InputRow::FolderEmpty,      InputRow::ExtensionEmpty,       InputRow::NewNameEmpty,
    InputRow::StartNumberEmpty, InputRow::StartNumberNotDigits, InputRow::DigitsEmpty,
    InputRow::DigitsOutOfRange,
};
constexpr InputRow kSerialListChecks[] = {
    InputRow::ListEmpty,
    InputRow::StartNumberTooLarge,
    InputRow::NumbersRunOut,
};
constexpr InputRow kExtensionFieldChecks[] = {
    InputRow::FolderEmpty,
    InputRow::ExtensionEmpty,
    InputRow::NewExtensionEmpty,
};
constexpr InputRow kCaseFieldChecks[] = {InputRow::FolderEmpty, InputRow::ExtensionEmpty};
constexpr InputRow kListChecks[] = {InputRow::ListEmpty};
constexpr InputRow kReplaceListChecks[] = {InputRow::ListEmpty, InputRow::PatternInvalid};

// In the order of RunKind.
constexpr RenameRule kRules[] = {
    {RunKind::Serial, kSerialMode, 0, kSerialFieldChecks, kSerialListChecks, true, true, false,
     false, ListingExtension::RunExtension, FormSerialName, kFromNewName | kFromExtension},
    {RunKind::ExtensionChange, kExtensionMode, 3, kExtensionFieldChecks, kListChecks, false, false,
     true, true, ListingExtension::NewExtension, FormNewExtensionName, kFromNewExtension},
    {RunKind::UpperCase, kUpperMode, 1, kCaseFieldChecks, kListChecks, false, false, true, false,
     ListingExtension::RunExtension, FormUpperCaseName, kFromNoField},
    {RunKind::LowerCase, kLowerMode, 2, kCaseFieldChecks, kListChecks, false, false, true, false,
     ListingExtension::RunExtension, FormLowerCaseName, kFromNoField},
    // Find and replace has a dialog of its own instead of a mode button.
    {RunKind::Replace, kNoModeButton, -1, kCaseFieldChecks, kReplaceListChecks, false, false, false,
     false, ListingExtension::RunExtension, FormReplacedName, kFromNoField, true},
};

bool HoldsWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

const RenameRule& RuleOf(RunKind kind) {
    return kRules[static_cast<std::size_t>(kind)];
}

std::span<const RenameRule> RenameRules() {
    return kRules;
}

RunKind RuleOfModes(bool upper, bool lower, bool extension) {
    if (upper) {
        return RunKind::UpperCase;
    }
    if (lower) {
        return RunKind::LowerCase;
    }
    return extension ? RunKind::ExtensionChange : RunKind::Serial;
}

bool FieldsHoldWildcard(const RenameRule& rule, const RunInputs& inputs) {
    return ((rule.nameFields & kFromNewName) != 0 && HoldsWildcard(inputs.baseName)) ||
           ((rule.nameFields & kFromExtension) != 0 && HoldsWildcard(inputs.extension)) ||
           ((rule.nameFields & kFromNewExtension) != 0 && HoldsWildcard(inputs.newExtension));
}

bool RefusesNewName(const RunInputs& inputs, std::string_view entry, std::string_view newName) {
    if (inputs.replace != nullptr && newName.empty()) {
        return true;
    }
    return inputs.wildcardFromFields && newName != entry;
}

std::int32_t LargestNumber(std::int32_t digits) {
    constexpr std::int32_t kLargest[] = {0, 9, 99, 999, 9999, 99999};
    return digits >= 1 && digits <= 5 ? kLargest[digits] : 0;
}

// Base name, zero-padded number (never negative: the start number is digits) and the
// extension field's extension, whatever the entry's own extension was.
void FormSerialName(const RunInputs& inputs, std::string_view, std::int32_t number,
                    std::string& newName) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const std::size_t zeros =
        static_cast<std::size_t>(std::max(inputs.digits - static_cast<std::int32_t>(length), 0));
    // Formed in place, in the storage the name had: a run forms one name per file.
    newName.resize(inputs.baseName.size() + zeros + length + 1 + inputs.extension.size());
    char* out = newName.data();
    out = std::copy(inputs.baseName.begin(), inputs.baseName.end(), out);
    out = std::fill_n(out, zeros, '0');
    out = std::copy(digits, end, out);
    *out++ = '.';
    std::copy(inputs.extension.begin(), inputs.extension.end(), out);
}

// The name keeps everything up to and including its last '.' and takes the new
// extension after it. A name with no '.' after its first byte keeps its whole name and
// gets "." and the new extension: "README" becomes "README.log", not "R".
void FormNewExtensionName(const RunInputs& inputs, std::string_view entry, std::int32_t,
                          std::string& newName) {
    const std::size_t dot = entry.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        newName.assign(entry).append(1, '.');
    } else {
        newName.assign(entry.substr(0, dot + 1));
    }
    newName.append(inputs.newExtension);
}

// The whole name, extension included; bytes of multi-byte characters stay as they are.
void FormUpperCaseName(const RunInputs& inputs, std::string_view entry, std::int32_t,
                       std::string& newName) {
    ConvertCase(entry, true, *inputs.characters, newName);
}

void FormLowerCaseName(const RunInputs& inputs, std::string_view entry, std::int32_t,
                       std::string& newName) {
    ConvertCase(entry, false, *inputs.characters, newName);
}

// Where the search cannot form the name the name is left empty, which no run gives, so
// the plan and the run stop at it instead of taking it for a name nothing matched in.
void FormReplacedName(const RunInputs& inputs, std::string_view entry, std::int32_t,
                      std::string& newName) {
    switch (FormReplacedName(*inputs.replace, entry, newName)) {
        case ReplaceOutcome::Formed:
        case ReplaceOutcome::NameNotUtf8:
            return;
        case ReplaceOutcome::InvalidPattern:
        case ReplaceOutcome::LimitReached:
            newName.clear();
            return;
    }
}

}  // namespace morvane
