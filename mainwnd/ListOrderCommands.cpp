// The list's order from its context menu: the submenu "並べ順" with one radio choice per
// order and the check item "逆順". A choice takes effect at once (the folder is listed
// again) and is kept for the next start in its own file beside the settings file, whose
// format stays as it is.
#include "CRenameDlg.h"
#include "ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kOrderFileName = "MorvaneOrder.ini";
constexpr const char* kOrderMenu = "並べ順";
constexpr const char* kReversedEntry = "逆順";
constexpr const char* kCannotSaveOrder = " に並べ順を保存できません: ";
// Enough for every content the program writes, and a little more to tell a longer one.
constexpr std::size_t kLongestOrderFile = 256;

struct OrderChoice {
    int command;
    OrderKind kind;
    const char* text;
};
constexpr OrderChoice kOrderChoices[] = {
    {kOrderByNameCommand, OrderKind::Name, "名前順"},
    {kOrderNaturalCommand, OrderKind::Natural, "自然順"},
    {kOrderByModifiedCommand, OrderKind::Modified, "更新日時順"},
    {kOrderByTakenCommand, OrderKind::Taken, "撮影日時順"},
    {kOrderBySizeCommand, OrderKind::Size, "サイズ順"},
};

}  // namespace

namespace {

MenuEntry Entry(int command, const char* text, MenuEntry::Kind kind, bool checked = false) {
    MenuEntry entry{command, text, true};
    entry.kind = kind;
    entry.checked = checked;
    return entry;
}

}  // namespace

MenuEntry CRenameDlg::OrderSubmenu() const {
    MenuEntry submenu = Entry(0, kOrderMenu, MenuEntry::Kind::Submenu);
    for (const OrderChoice& choice : kOrderChoices) {
        submenu.entries.push_back(Entry(choice.command, choice.text, MenuEntry::Kind::Radio,
                                        choice.kind == m_listOrder.kind));
    }
    submenu.entries.push_back(Entry(0, "", MenuEntry::Kind::Separator));
    submenu.entries.push_back(
        Entry(kOrderReversedCommand, kReversedEntry, MenuEntry::Kind::Check, m_listOrder.reversed));
    return submenu;
}

void CRenameDlg::OnOrderByName() {
    ChooseOrder({OrderKind::Name, m_listOrder.reversed});
}
void CRenameDlg::OnOrderNatural() {
    ChooseOrder({OrderKind::Natural, m_listOrder.reversed});
}
void CRenameDlg::OnOrderByModified() {
    ChooseOrder({OrderKind::Modified, m_listOrder.reversed});
}
void CRenameDlg::OnOrderByTaken() {
    ChooseOrder({OrderKind::Taken, m_listOrder.reversed});
}
void CRenameDlg::OnOrderBySize() {
    ChooseOrder({OrderKind::Size, m_listOrder.reversed});
}
void CRenameDlg::OnOrderReversed() {
    ChooseOrder({m_listOrder.kind, !m_listOrder.reversed});
}

// Saved first, so that a box about the order file shows over the old list; the folder
// field's change then lists the folder (or the drives) again in the new order.
void CRenameDlg::ChooseOrder(ListOrder order) {
    m_listOrder = order;
    SaveListOrder();
    OnFolderFieldChanged();
}

std::string CRenameDlg::OrderKeyText(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_orderKeys.size() ||
        m_orderKeys.size() != static_cast<std::size_t>(Model().Count(kCandidateList))) {
        return {};
    }
    return morvane::OrderKeyText(m_orderKeys[static_cast<std::size_t>(index)]);
}

// Beside the settings file, wherever that one lives.
std::string CRenameDlg::OrderFilePath() {
    const std::string settingsFile = SettingsFilePath();
    if (settingsFile.empty()) {
        return {};
    }
    return m_fs.Paths().Join(m_fs.Paths().FolderOf(settingsFile), kOrderFileName);
}

// A missing, unreadable or unknown file is the default order, without a word: nothing
// the user asked for is lost by it.
void CRenameDlg::ReadListOrder() {
    m_listOrder = ListOrder{};
    const std::string path = OrderFilePath();
    if (path.empty()) {
        return;
    }
    const Result<std::string> content = m_fs.ReadOwnFile(path, kLongestOrderFile);
    if (!content || content->size() >= kLongestOrderFile) {
        return;
    }
    m_listOrder = ParseListOrder(*content);
}

// The choice holds for this session whatever happens here; the user is told when the
// next start will not have it.
void CRenameDlg::SaveListOrder() {
    const std::string path = OrderFilePath();
    if (path.empty()) {
        return;
    }
    const std::string folder(m_fs.Paths().FolderOf(path));
    std::error_code error;
    if (!m_fs.CanAccess(folder, AccessMode::Exists)) {
        error = m_fs.MakeFolders(folder);
    }
    if (!error) {
        error = m_fs.WriteOwnFile(path, FormatListOrder(m_listOrder));
    }
    if (error) {
        WindowSystem().MessageBox(
            text::kCaption, path + kCannotSaveOrder + m_system.ErrorText(error), BoxKind::Warning);
    }
}

}  // namespace morvane
