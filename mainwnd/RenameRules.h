// The rename rules in one table: for each rule its mode button, its column of the mode
// table, its input checks, what follows the run, the extension of the fresh listing and
// the pure function forming one entry's new name. The runs, the preview and the undo all
// read this table, so a rule is described once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "CaseConversion.h"
#include "ReplaceRule.h"

namespace morvane {

enum class RunKind : std::uint8_t { Serial, ExtensionChange, UpperCase, LowerCase, Replace };

// The input checks, each with its own status text and box; a rule checks some of them in
// its own order.
enum class InputRow : std::uint8_t {
    FolderEmpty,
    ExtensionEmpty,
    NewNameEmpty,
    StartNumberEmpty,
    StartNumberNotDigits,
    DigitsEmpty,
    DigitsOutOfRange,
    ListEmpty,
    StartNumberTooLarge,
    NumbersRunOut,
    NewExtensionEmpty,
    PatternInvalid,  // find and replace: the search does not compile
};

// What a run has read from the fields once its checks passed.
struct RunInputs {
    std::string baseName;                      // serial numbering
    std::string extension;                     // the extension field
    std::string newExtension;                  // the new-extension field
    std::int32_t digits = 1;                   // serial numbering
    const CharacterSet* characters = nullptr;  // how names are read, for case conversion
    bool wildcardFromFields = false;           // the new names take a '*' or '?' from a field
    const ReplaceRule* replace = nullptr;      // find and replace, compiled by its dialog
};

// The fields a rule's new names take text from, besides the entry's own name.
enum NameFields : std::uint8_t {
    kFromNoField = 0,
    kFromNewName = 1,
    kFromExtension = 2,
    kFromNewExtension = 4,
};

// Forms entry's new name into newName (its storage is reused). number is the serial
// number the entry would get; rules without numbers ignore it.
using FormNameFunction = void (*)(const RunInputs& inputs, std::string_view entry,
                                  std::int32_t number, std::string& newName);

// Which extension the listing after a completed run shows: the renamed files'.
enum class ListingExtension : std::uint8_t { RunExtension, NewExtension };

// The mode button of a rule that has none in the main window.
inline constexpr int kNoModeButton = -1;

struct RenameRule {
    RunKind kind;
    int modeButton;
    int modeColumn;  // column of the mode table: which controls the mode enables
    // Checks made before the fields are read, then those made on the list.
    std::span<const InputRow> fieldChecks;
    std::span<const InputRow> listChecks;
    bool locksWindow;           // the run lock and its status text while it runs
    bool numbersEntries;        // each rename takes the next serial number
    bool disablesSerialOnly;    // after every reset the serial-only controls go off again
    bool swapsExtensionFields;  // on completion the new extension becomes the filter
    ListingExtension listing;
    FormNameFunction formName;
    std::uint8_t nameFields;  // NameFields
    // Folder, back and drive entries are passed over instead of stopping the run.
    bool filesOnly = false;
};

inline constexpr int kModeColumns = 4;

const RenameRule& RuleOf(RunKind kind);
std::span<const RenameRule> RenameRules();
// The rule the start command picks from the mode buttons: case conversion wins over
// the extension change, which wins over serial numbering.
RunKind RuleOfModes(bool upper, bool lower, bool extension);

// Whether the text rule takes from the user's fields holds a wildcard.
bool FieldsHoldWildcard(const RenameRule& rule, const RunInputs& inputs);
// Whether a run refuses to give entry newName whatever the system allows: '*' and '?'
// typed into a field are a pattern, never part of a name. A name that does not change is
// never refused, and a wildcard the entry's own name holds is kept like any other byte.
// A search that does not compile, or that gave up on a name at its limits, forms no name:
// the run stops there instead of passing the name over as if nothing matched.
bool RefusesNewName(const RunInputs& inputs, std::string_view entry, std::string_view newName);

// The largest serial number of a width of 1 to 5 digits.
std::int32_t LargestNumber(std::int32_t digits);

void FormSerialName(const RunInputs& inputs, std::string_view entry, std::int32_t number,
                    std::string& newName);
void FormNewExtensionName(const RunInputs& inputs, std::string_view entry, std::int32_t number,
                          std::string& newName);
void FormUpperCaseName(const RunInputs& inputs, std::string_view entry, std::int32_t number,
                       std::string& newName);
void FormLowerCaseName(const RunInputs& inputs, std::string_view entry, std::int32_t number,
                       std::string& newName);
// The search and replacement with the chosen fixes; a name that is not valid UTF-8 keeps
// its name. Where the search does not compile or gives up at its limits, newName is empty,
// a name no rename gives.
void FormReplacedName(const RunInputs& inputs, std::string_view entry, std::int32_t number,
                      std::string& newName);

}  // namespace morvane
