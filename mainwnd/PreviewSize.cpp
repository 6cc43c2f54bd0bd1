// The preview window's size, kept for the next time in a small file of the program's own
// beside the settings file, which keeps its one line. The file holds the width and the
// height in dialog units ("560 330"), which every screen and font turn into pixels of
// their own. Only a regular file is read or written (a link or a FIFO in its place is
// left alone). A file that cannot be read or written costs the size and nothing else:
// the preview opens at the template's size.
#include <charconv>

#include "CRenameDlg.h"

namespace morvane {

namespace {

constexpr const char* kPreviewSizeName = "MorvanePreview.txt";
// Larger than any screen: what a hand edit may write beyond it is not a size.
constexpr int kLargestSide = 4000;
constexpr std::size_t kLongestFile = 24;

// Reads one side and the separator after it; false when text holds no number there.
bool ReadSide(std::string_view& text, int& side) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (error != std::errc() || side <= 0 || side > kLargestSide) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

DialogUnitsSize CRenameDlg::ReadPreviewSize() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) {
        return {};
    }
    const Result<std::string> content =
        m_fs.ReadOwnFile(m_fs.Paths().Join(folder, kPreviewSizeName), kLongestFile);
    if (!content || content->size() >= kLongestFile) {
        return {};
    }
    std::string_view text = *content;
    DialogUnitsSize size;
    if (!ReadSide(text, size.w) || text.empty() || text.front() != ' ') {
        return {};
    }
    text.remove_prefix(1);
    if (!ReadSide(text, size.h) || (!text.empty() && text != "\n" && text != "\r\n")) {
        return {};
    }
    return size;
}

void CRenameDlg::KeepPreviewSize(DialogUnitsSize size) {
    const std::string folder = SettingsFolder();
    if (folder.empty() ||
        (!m_fs.CanAccess(folder, AccessMode::Exists) && m_fs.MakeFolders(folder))) {
        return;
    }
    Ignore(m_fs.WriteOwnFile(m_fs.Paths().Join(folder, kPreviewSizeName),
                             std::to_string(size.w) + " " + std::to_string(size.h) + "\n"),
           "a size not kept opens the preview at its default size next time");
}

}  // namespace morvane
