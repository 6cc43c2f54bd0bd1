#include "CFilePropertyDlg.h"

#include <cstdio>

#include "ResourceIds.h"
#include "Templates.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kChangeCaption = "ファイル属性の変更";
constexpr const char* kChangeQuestion =
    "ファイルの属性が変更されていますが、場合によっては\n"
    "他のアプリケーションに影響が出るかもしれません。\n\n"
    "本当にファイルの属性を変更しますか？";
constexpr const char* kTimesUnreadable = "日時が正しく読み込めませんでした";
constexpr const char* kTimesUnreadableNote = "※特に影響は無いので安心を(^^;)";

// The three attributes the user can switch, in the order they are applied.
struct Switchable {
    int box;
    std::uint32_t bit;
    const char* failure;
};
constexpr Switchable kSwitchable[] = {
    {kPropReadOnly, kAttrReadOnly, "ファイル属性の読み取り専用の変更に失敗しました"},
    {kPropArchive, kAttrArchive, "ファイル属性のアーカイブの変更に失敗しました"},
    {kPropHidden, kAttrHidden, "ファイル属性の隠しファイルの変更に失敗しました"},
};

}  // namespace

std::string FormatFileSize(std::int64_t bytes) {
    char text[80];
    std::snprintf(text, sizeof text, "%lld KB （%lld バイト）",
                  static_cast<long long>(bytes / 1024 + 1), static_cast<long long>(bytes));
    return text;
}

std::string FormatFileTime(const BrokenDownTime& time) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d年%02d月%02d日 %02d時%02d分%02d秒", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

CFilePropertyDlg::CFilePropertyDlg(IWindowSystem& windowSystem, IFileSystem& fileSystem)
    : Dialog(PropertyDialogTemplate(), windowSystem), m_fs(fileSystem) {}

bool CFilePropertyDlg::OnInitDialog() {
    Model().SetText(kPropLocation, m_szFilePath);
    ShowSize();
    ShowAttributes();
    ShowTimes();
    return true;
}

// A size that cannot be read leaves the field empty rather than showing a wrong one.
void CFilePropertyDlg::ShowSize() {
    const Result<std::int64_t> bytes = m_fs.FileSize(m_szFilePath);
    Model().SetText(kPropSize, bytes ? FormatFileSize(*bytes) : std::string());
}

void CFilePropertyDlg::ShowAttributes() {
    // Attributes that cannot be read show every box checked, as the system's failed query
    // reads with every bit set; changing one asks the system again.
    const std::uint32_t attributes = m_fs.GetAttributes(m_szFilePath).ValueOr(~std::uint32_t{0});
    for (std::size_t i = 0; i < m_cOldAttr.size(); ++i) {
        bool set = (attributes & kSwitchable[i].bit) != 0;
        Model().SetCheck(kSwitchable[i].box, set ? 1 : 0);
        m_cOldAttr[i] = set ? '1' : '0';
    }
    Model().SetCheck(kPropSystem, (attributes & kAttrSystem) != 0 ? 1 : 0);
}

void CFilePropertyDlg::ShowTimes() {
    const Result<FileTimes> times = m_fs.GetFileTimes(m_szFilePath);
    if (!times) {
        Model().SetText(kPropCreated, kTimesUnreadable);
        Model().SetText(kPropModified, kTimesUnreadableNote);
        return;
    }
    Model().SetText(kPropCreated, FormatFileTime(times->creation));
    Model().SetText(kPropModified, FormatFileTime(times->lastWrite));
}

void CFilePropertyDlg::OnOK() {
    for (std::size_t i = 0; i < m_cNewAttr.size(); ++i) {
        m_cNewAttr[i] = Model().Check(kSwitchable[i].box) == 1 ? '1' : '0';
    }
    if (m_cNewAttr != m_cOldAttr &&
        WindowSystem().MessageBox(kChangeCaption, kChangeQuestion, BoxKind::Question) ==
            BoxAnswer::Yes) {
        for (std::size_t i = 0; i < m_cNewAttr.size(); ++i) {
            if (m_cNewAttr[i] != m_cOldAttr[i]) {
                ChangeAttribute(i);
            }
        }
    }
    EndDialog(kIdOk);
}

// Sets or clears the one bit on the file's current attributes, so the result is what
// the box shows even when another program changed the file meanwhile. A failed query
// writes nothing: writing it back would set every attribute.
void CFilePropertyDlg::ChangeAttribute(std::size_t index) {
    const Switchable& attribute = kSwitchable[index];
    const Result<std::uint32_t> current = m_fs.GetAttributes(m_szFilePath);
    bool ok = static_cast<bool>(current);
    if (ok) {
        const std::uint32_t attributes =
            m_cNewAttr[index] == '1' ? *current | attribute.bit : *current & ~attribute.bit;
        ok = !m_fs.SetAttributes(m_szFilePath, attributes);
    }
    if (!ok) {
        WindowSystem().MessageBox(kChangeCaption, attribute.failure, BoxKind::Warning);
    }
}

}  // namespace morvane
