// Writes the Windows resource script of the program from the same template data the
// Qt binding builds its windows from: the dialog templates, the icon, the version
// record and the manifest. Built for the build machine and run there, so the script
// never drifts from the templates.
//
//   WriteResourceScript <output.rc> <icon.ico> <manifest>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "ResourceIds.h"
#include "Templates.h"
#include "Utf16Text.h"
#include "VersionInfo.h"

namespace morvane::res {
namespace {

// Window styles as the Windows headers define them; the build machine has no such headers.
constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kWsVisible = 0x10000000;
constexpr std::uint32_t kWsChild = 0x40000000;
constexpr std::uint32_t kWsCaption = 0x00C00000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsVScroll = 0x00200000;
constexpr std::uint32_t kWsHScroll = 0x00100000;
constexpr std::uint32_t kWsSysMenu = 0x00080000;
// The same bit as kWsMinimizeBox, as kWsTabStop is the same as kWsMaximizeBox. Windows reads them
// as group and tab stop on a control and as caption buttons on a dialog, so the first pair belongs
// in WriteDialog's control loop and the second in DialogStyle.
constexpr std::uint32_t kWsGroup = 0x00020000;
constexpr std::uint32_t kWsTabStop = 0x00010000;
constexpr std::uint32_t kWsMinimizeBox = 0x00020000;
constexpr std::uint32_t kWsMaximizeBox = 0x00010000;
constexpr std::uint32_t kWsThickFrame = 0x00040000;
constexpr std::uint32_t kWsDisabled = 0x08000000;
constexpr std::uint32_t kDsModalFrame = 0x80;
constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kDs3dLook = 0x04;
constexpr std::uint32_t kDsCenter = 0x0800;
constexpr std::uint32_t kWsExAcceptFiles = 0x10;
constexpr std::uint32_t kWsExAppWindow = 0x40000;
constexpr std::uint32_t kWsExStaticEdge = 0x20000;
constexpr std::uint32_t kWsExClientEdge = 0x200;
constexpr std::uint32_t kWsExWindowEdge = 0x100;
constexpr std::uint32_t kWsExDlgModalFrame = 0x1;
constexpr std::uint32_t kEsAutoHScroll = 0x80;
constexpr std::uint32_t kEsMultiLine = 0x4;
constexpr std::uint32_t kEsReadOnly = 0x800;
constexpr std::uint32_t kEsNumber = 0x2000;
constexpr std::uint32_t kBsPushButton = 0x0;
constexpr std::uint32_t kBsDefPushButton = 0x1;
constexpr std::uint32_t kBsAutoCheckBox = 0x3;
constexpr std::uint32_t kBsGroupBox = 0x7;
constexpr std::uint32_t kBsAutoRadioButton = 0x9;
constexpr std::uint32_t kBsLeftText = 0x20;
constexpr std::uint32_t kBsPushLike = 0x1000;
constexpr std::uint32_t kSsLeft = 0x0;
constexpr std::uint32_t kSsCenter = 0x1;
constexpr std::uint32_t kSsIcon = 0x3;
constexpr std::uint32_t kSsNoPrefix = 0x80;
constexpr std::uint32_t kSsSunken = 0x1000;
constexpr std::uint32_t kSsCenterImage = 0x200;
constexpr std::uint32_t kLbsNotify = 0x1;
constexpr std::uint32_t kLbsNoIntegralHeight = 0x100;
constexpr std::uint32_t kLvsReport = 0x1;
constexpr std::uint32_t kLvsSingleSel = 0x4;
constexpr std::uint32_t kLvsShowSelAlways = 0x8;
constexpr std::uint32_t kLvsOwnerData = 0x1000;
constexpr std::uint32_t kLvsNoSortHeader = 0x8000;
constexpr std::uint32_t kPbsSmooth = 0x1;
constexpr std::uint32_t kUdsAlignRight = 0x4;
constexpr std::uint32_t kUdsAutoBuddy = 0x10;
constexpr std::uint32_t kUdsArrowKeys = 0x20;
constexpr std::uint32_t kUdsNoThousands = 0x80;
constexpr unsigned kShiftJisCharset = 128;

// True when at least one bit of style is set, so a mask of several bits would not be tested as a
// whole.
bool Has(unsigned styles, unsigned style) {
    return (styles & style) != 0;
}

// A wide string literal with every character outside printable ASCII as a UTF-16 escape,
// so the script reads the same in any code page.
std::string WideLiteral(std::string_view utf8) {
    std::string literal = "L\"";
    char escape[16];
    // Works on UTF-16 units, so a character beyond U+FFFF becomes two escapes, one for each
    // surrogate.
    for (const char16_t unit : Utf16FromUtf8(utf8)) {
        // Quotes and backslashes are escaped as well, since they would end the literal or start an
        // escape. Tabs between column titles fall under 0x20 and come out as \x0009.
        if (unit < 0x20 || unit >= 0x7F || unit == '"' || unit == '\\') {
            // Padded to four digits, the full width of an escape in a wide literal, so that a
            // following letter or digit is not read as part of it. 閉 is U+9589 and becomes \x9589.
            std::snprintf(escape, sizeof escape, "\\x%04x", static_cast<unsigned>(unit));
            literal += escape;
        } else {
            literal += static_cast<char>(unit);
        }
    }
    return literal + "\"";
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

// The window class and style bits that one template row turns into. ControlOf fills in what
// depends on the kind; WriteDialog adds the bits that depend on the row's place in the dialog.
struct Control {
    std::string_view className;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
};

// An edit field has either the static edge or the plain border, not both. The location field of
// the properties dialog (read-only, auto-scroll, static edge) gets style 0x880 and extended style
// 0x20000.
Control EditControl(unsigned s) {
    Control c{"Edit", 0, 0};
    c.style |= Has(s, kAutoScroll) ? kEsAutoHScroll : 0;
    c.style |= Has(s, kDigitsOnly) ? kEsNumber : 0;
    c.style |= Has(s, kMultiLine) ? kEsMultiLine : 0;
    c.style |= Has(s, kReadOnly) ? kEsReadOnly : 0;
    if (Has(s, kStaticEdge)) {
        c.exStyle |= kWsExStaticEdge;
    } else {
        c.style |= kWsBorder;
    }
    return c;
}

Control ButtonControl(const ControlTemplate& row) {
    const unsigned s = row.styles;
    Control c{"Button", 0, 0};
    // The low bits of a button style are a type number, not flags: auto radio is 0x9, which shares
    // bits with 0x1 and 0x3. One type is therefore assigned here, and only the modifiers below are
    // combined with it.
    switch (row.kind) {
        case ControlKind::DefaultPushButton:
            c.style = kBsDefPushButton;
            break;
        case ControlKind::AutoRadio:
            c.style = kBsAutoRadioButton;
            break;
        case ControlKind::AutoCheckBox:
            c.style = kBsAutoCheckBox;
            break;
        case ControlKind::GroupBox:
            c.style = kBsGroupBox;
            break;
        // ControlOf sends only button kinds here, so of this group only PushButton arrives; the
        // others are listed to complete the switch.
        case ControlKind::PushButton:
        case ControlKind::Edit:
        case ControlKind::Static:
        case ControlKind::StaticIcon:
        case ControlKind::ListBox:
        case ControlKind::ProgressBar:
        case ControlKind::UpDown:
            c.style = kBsPushButton;
            break;
    }
    c.style |= Has(s, kPushLike) ? kBsPushLike : 0;
    c.style |= Has(s, kTextLeft) ? kBsLeftText : 0;
    c.exStyle |= Has(s, kRaisedFrame) ? kWsExDlgModalFrame | kWsExWindowEdge : 0;
    return c;
}

// The report flag changes the window class, not just the look. The assignment replaces the whole
// Control, which drops the plain border in favour of the client edge. The list box flags are added
// only in the other branch, because the same bits mean something else to a list view.
Control ListControl(unsigned s) {
    Control c{"ListBox", kWsBorder, 0};
    if (Has(s, kReport)) {
        // The rows live in the model; the view asks for the cells it shows.
        c = {"SysListView32",
             kLvsReport | kLvsSingleSel | kLvsShowSelAlways | kLvsOwnerData | kLvsNoSortHeader,
             kWsExClientEdge};
    } else {
        // Not sorted by the control: the model decides the order, the control shows it.
        c.style |= Has(s, kNotify) ? kLbsNotify : 0;
        c.style |= Has(s, kNoIntegralHeight) ? kLbsNoIntegralHeight : 0;
    }
    // Scroll bars are general window styles, so they apply to both classes. The replace dialog's
    // list ends up with 0x0030900d here.
    c.style |= Has(s, kVScroll) ? kWsVScroll : 0;
    c.style |= Has(s, kHScroll) ? kWsHScroll : 0;
    return c;
}

// Gives the part of a control's style that follows from its row alone. Child, visible, tab stop,
// disabled and group bits are left to WriteDialog.
Control ControlOf(const ControlTemplate& row) {
    const unsigned s = row.styles;
    switch (row.kind) {
        case ControlKind::Edit:
            return EditControl(s);
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::AutoRadio:
        case ControlKind::AutoCheckBox:
        case ControlKind::GroupBox:
            return ButtonControl(row);
        case ControlKind::Static:
            // Without the no-prefix bit, an ampersand in the text would be taken as a mnemonic
            // mark and not shown. A sunken, left-aligned row such as the creation date gets
            // 0x1080.
            return {"Static",
                    (Has(s, kCentred) ? kSsCenter : kSsLeft) | kSsNoPrefix |
                        (Has(s, kSunken) ? kSsSunken : 0),
                    Has(s, kStaticEdge) ? kWsExStaticEdge : 0};
        case ControlKind::StaticIcon:
            return {"Static", kSsIcon | kSsCenterImage, 0};
        case ControlKind::ListBox:
            return ListControl(s);
        case ControlKind::ProgressBar:
            return {"msctls_progress32", Has(s, kSmooth) ? kPbsSmooth : 0u, 0};
        case ControlKind::UpDown:
            // The buddy's text is the model's to write: the binding turns each step into a
            // step of the model, which writes the number.
            return {"msctls_updown32",
                    kUdsAutoBuddy | kUdsNoThousands | (Has(s, kArrowKeys) ? kUdsArrowKeys : 0u) |
                        (Has(s, kAlignRight) ? kUdsAlignRight : 0u),
                    0};
    }
    // Reached only by a kind that no case above handles; it gives the function a defined result, a
    // plain static control.
    return {"Static", 0, 0};
}

// The set-font bit goes with the FONT statement that WriteDialog writes for every dialog. For the
// properties dialog, with modal frame, caption and system menu, the result is 0x80c808c4.
std::uint32_t DialogStyle(unsigned s) {
    // Centred: the main window on the screen, the others over the window they belong to.
    std::uint32_t style = kWsPopup | kDsSetFont | kDs3dLook | kDsCenter;
    style |= Has(s, kModalFrame) ? kDsModalFrame : 0;
    style |= Has(s, kCaption) ? kWsCaption : 0;
    style |= Has(s, kSystemMenu) ? kWsSysMenu : 0;
    style |= Has(s, kMinimizeBox) ? kWsMinimizeBox : 0;
    // A resizable dialog also gets a maximize box, which turns the value above into 0x80cd08c4 for
    // the replace dialog.
    style |= Has(s, kResizable) ? kWsThickFrame | kWsMaximizeBox : 0;
    return style;
}

std::uint32_t DialogExStyle(unsigned s) {
    return (Has(s, kAcceptFiles) ? kWsExAcceptFiles : 0u) |
           (Has(s, kAppWindow) ? kWsExAppWindow : 0u);
}

// Writes one dialog as a DIALOGEX statement; the extended form is what allows the font's weight
// and charset. Controls are written in template order, which Windows uses as the tab order, so the
// rows must not be sorted or grouped here.
void WriteDialog(std::ostream& out, const DialogTemplate& dialog) {
    const DialogUnitsSize size = TemplateSize(dialog);
    out << dialog.id << " DIALOGEX 0, 0, " << size.w << ", " << size.h << "\n"
        << "STYLE " << Hex(DialogStyle(dialog.styles)) << "\n"
        << "EXSTYLE " << Hex(DialogExStyle(dialog.styles)) << "\n"
        << "CAPTION " << WideLiteral(dialog.caption) << "\n"
        << "FONT " << dialog.pointSize << ", " << WideLiteral(dialog.fontName) << ", 400, 0, "
        << kShiftJisCharset << "\n"
        << "BEGIN\n";
    // The dialog manager's groups: a radio group starts a group and so does whatever
    // follows it, so that the arrow keys stay inside the group.
    bool previousWasRadio = false;
    // Makes the first control open a group even when it is no radio button; the comparison with
    // previousWasRadio alone would miss it.
    bool first = true;
    for (const ControlTemplate& row : dialog.controls) {
        const bool radio = row.kind == ControlKind::AutoRadio;
        Control control = ControlOf(row);
        control.style |= kWsChild | kWsVisible;
        // A radio group is one tab stop; the buttons move it to the checked one.
        control.style |= TakesFocus(row) && !(radio && previousWasRadio) ? kWsTabStop : 0;
        control.style |= Has(row.styles, kDisabled) ? kWsDisabled : 0;
        // For the rows button, radio, radio, edit, the group bit goes to the button, the first
        // radio and the edit. Neighbouring radio rows always form one group, so two separate
        // groups need another kind of row between them.
        if (first || radio != previousWasRadio) {
            control.style |= kWsGroup;
        }
        first = false;
        previousWasRadio = radio;
        // An icon is referred to by its resource number, which must stand unquoted; in quotes it
        // would be read as a name.
        const std::string text = row.kind == ControlKind::StaticIcon
                                     ? std::string(row.caption)  // the icon's number
                                     : WideLiteral(row.caption);
        out << "  CONTROL " << text << ", " << row.id << ", \"" << control.className << "\", "
            << Hex(control.style) << ", " << row.x << ", " << row.y << ", " << row.w << ", "
            << row.h << ", " << Hex(control.exStyle) << "\n";
    }
    out << "END\n\n";
}

// "1, 0, 0, 1" as the four numbers of a version statement.
std::string VersionNumbers(std::string_view written) {
    // Only the spaces go, the commas stay: "1, 0, 0, 1" becomes "1,0,0,1".
    std::string numbers(written);
    std::erase(numbers, ' ');
    return numbers;
}

void WriteVersion(std::ostream& out) {
    const VersionRecord& record = kVersionRecord;
    char block[16];
    // The block's name is the language and the code page, four hex digits each. Language 0x0411
    // gives "041104b0", where 04b0 is 1200, the code page number of UTF-16.
    std::snprintf(block, sizeof block, "%04x04b0", record.languageId);
    out << "1 VERSIONINFO\n"
        << "FILEVERSION " << VersionNumbers(record.fileVersion) << "\n"
        << "PRODUCTVERSION " << VersionNumbers(record.productVersion) << "\n"
        << "FILEFLAGSMASK 0x3f\nFILEFLAGS 0x0\nFILEOS 0x40004\nFILETYPE 0x1\nFILESUBTYPE 0x0\n"
        << "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"" << block << "\"\n    BEGIN\n";
    // These strings keep the version as it is written in the record, spaces included; only the
    // numeric statements above go through VersionNumbers.
    const std::pair<const char*, std::string_view> values[] = {
        {"FileDescription", record.description}, {"FileVersion", record.fileVersion},
        {"InternalName", record.internalName},   {"OriginalFilename", record.originalFileName},
        {"ProductName", record.productName},     {"ProductVersion", record.productVersion},
    };
    for (const auto& [name, value] : values) {
        out << "      VALUE \"" << name << "\", " << WideLiteral(value) << "\n";
    }
    // Language and code page must match the block name above, since readers use this pair to find
    // the string block. The stream is set back to decimal because it belongs to the caller and
    // would otherwise go on writing numbers in hex.
    out << "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n"
        << "    VALUE \"Translation\", 0x" << std::hex << record.languageId << std::dec
        << ", 1200\n  END\nEND\n\n";
}

// A path as a narrow string literal of the script.
std::string PathLiteral(std::string_view path) {
    // Backslashes are doubled because the resource compiler reads them as escapes: C:\a.ico is
    // written as "C:\\a.ico".
    std::string literal = "\"";
    for (const char c : path) {
        literal += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return literal + "\"";
}

}  // namespace
}  // namespace morvane::res

// Returns 0 on success, 1 when the output cannot be written and 2 for a wrong number of arguments,
// so that a build step can stop on failure.
int main(int argc, char** argv) {
    using namespace morvane::res;
    if (argc != 4) {
        std::cerr << "usage: WriteResourceScript <output.rc> <icon.ico> <manifest>\n";
        return 2;
    }
    // The script is put together in memory first, so the output file is not opened or emptied
    // until every part has been produced.
    std::ostringstream script;
    // The LANGUAGE pair is the version record's 0x0411 in two parts: primary language 0x11 and
    // sublanguage 1, shifted left by ten bits. In the manifest line, 24 is the Windows resource
    // type for manifests and 1 the id under which an executable's own manifest is found.
    script << "// Written by WriteResourceScript from the program's templates; not edited.\n"
           << "LANGUAGE 0x11, 0x1\n\n"
           << kIcon << " ICON " << PathLiteral(argv[2]) << "\n\n"
           << "1 24 " << PathLiteral(argv[3]) << "\n\n";
    // A new template has to be added to this list to reach the script. The preview is written in
    // its default form, with the names alone.
    for (const auto* dialog :
         {&MainDialogTemplate(), &PropertyDialogTemplate(), &VersionDialogTemplate(),
          &PreviewDialogTemplate(), &ReplaceDialogTemplate()}) {
        WriteDialog(script, *dialog);
    }
    WriteVersion(script);
    // Binary mode keeps the line ends as written, whatever system the build runs on.
    std::ofstream out(argv[1], std::ios::binary);
    out << script.str();
    // Closing flushes what is still buffered, so the check comes after it. A failed open, write or
    // flush all leave the stream in a failed state, and the one test covers them.
    out.close();
    if (!out) {
        std::cerr << "WriteResourceScript: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
