#include "mainwnd/CaseConversion.h"

#include <langinfo.h>
#include <locale.h>

namespace morvane {
namespace {

char ConvertAscii(char c, bool upper) {
    if (upper && c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    if (!upper && c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ConvertAscii(a[i], true) != ConvertAscii(b[i], true)) {
            return false;
        }
    }
    return true;
}

// Shift-JIS single bytes: printable ASCII (32 to 126) and half-width katakana (161 to
// 223). Every other byte, control bytes and the unused 128 and 160 included, is taken as
// the lead byte of a pair.
bool IsShiftJisSingle(unsigned char byte) {
    return (byte >= 32 && byte <= 126) || (byte >= 161 && byte <= 223);
}

}  // namespace

CodePage CodePageOfCodeset(std::string_view codeset) {
    for (std::string_view name : {"SHIFT_JIS", "SJIS", "CP932"}) {
        if (EqualsNoCase(codeset, name)) {
            return CodePage::ShiftJis;
        }
    }
    return CodePage::Utf8;
}

CodePage SystemCodePage() {
    // newlocale with "" picks what setlocale(LC_CTYPE, "") would, without switching the
    // whole process to it.
    static const CodePage detected = [] {
        locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (locale == static_cast<locale_t>(0)) {
            return CodePage::Utf8;
        }
        CodePage codePage = CodePageOfCodeset(nl_langinfo_l(CODESET, locale));
        freelocale(locale);
        return codePage;
    }();
    return detected;
}

void ConvertCase(std::string_view name, bool upper, CodePage codePage, std::string& converted) {
    converted.assign(name);
    switch (codePage) {
        case CodePage::Utf8:
            for (char& c : converted) {
                c = ConvertAscii(c, upper);
            }
            return;
        case CodePage::ShiftJis:
            for (std::size_t j = 0; j < converted.size();) {
                if (IsShiftJisSingle(static_cast<unsigned char>(converted[j]))) {
                    converted[j] = ConvertAscii(converted[j], upper);
                    j += 1;
                } else {
                    j += 2;  // the lead byte and its trail byte stay as they are
                }
            }
            return;
    }
}

std::string ConvertCase(std::string_view name, bool upper, CodePage codePage) {
    std::string converted;
    ConvertCase(name, upper, codePage, converted);
    return converted;
}

}  // namespace morvane
