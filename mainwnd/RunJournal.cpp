#include "mainwnd/RunJournal.h"

namespace morvane {
namespace {

constexpr std::string_view kFormatLine = "morvane-journal 1";
constexpr std::string_view kFolderKey = "folder";
constexpr std::string_view kExtensionKey = "extension";
constexpr std::string_view kRenameKey = "rename";
constexpr std::string_view kFailedLine = "failed";
constexpr const char* kJournalName = "last-run.journal";

bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%';
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (NeedsEscape(u)) {
            out.append(1, '%').append(1, kHex[u >> 4]).append(1, kHex[u & 0xF]);
        } else {
            out.append(1, c);
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.append(1, text[i]);
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.append(1, static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

}  // namespace

std::string JournalHead(std::string_view folder, std::string_view extension) {
    std::string head(kFormatLine);
    head.append(1, '\n').append(kFolderKey).append(1, '\t');
    AppendEscaped(head, folder);
    head.append(1, '\n').append(kExtensionKey).append(1, '\t');
    AppendEscaped(head, extension);
    head.append(1, '\n');
    return head;
}

std::string JournalRecordLine(std::string_view oldName, std::string_view newName) {
    std::string line(kRenameKey);
    line.append(1, '\t');
    AppendEscaped(line, oldName);
    line.append(1, '\t');
    AppendEscaped(line, newName);
    line.append(1, '\n');
    return line;
}

std::optional<JournalContent> ParseJournal(std::string_view text) {
    JournalContent content;
    bool sawFolder = false;
    bool first = true;
    // Only whole lines: the last one may have been cut short mid-write.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != kFormatLine) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields[0] == kFolderKey && fields.size() == 2) {
            std::optional<std::string> folder = Unescape(fields[1]);
            if (!folder) {
                return std::nullopt;
            }
            content.folder = std::move(*folder);
            sawFolder = true;
        } else if (fields[0] == kExtensionKey && fields.size() == 2) {
            std::optional<std::string> extension = Unescape(fields[1]);
            if (!extension) {
                return std::nullopt;
            }
            content.extension = std::move(*extension);
        } else if (fields[0] == kRenameKey && fields.size() == 3) {
            std::optional<std::string> oldName = Unescape(fields[1]);
            std::optional<std::string> newName = Unescape(fields[2]);
            if (!oldName || !newName) {
                return std::nullopt;
            }
            content.records.push_back({std::move(*oldName), std::move(*newName)});
        } else if (line == kFailedLine && !content.records.empty()) {
            content.records.pop_back();
        } else {
            return std::nullopt;
        }
    }
    if (!sawFolder) {
        return std::nullopt;
    }
    return content;
}

std::string RunJournal::Path() {
    const std::string folder = m_fs.StateFolder();
    return folder.empty() ? std::string() : JoinPath(folder, kJournalName);
}

void RunJournal::Prepare(std::string folder, std::string extension) {
    Finish();
    m_folder = std::move(folder);
    m_extension = std::move(extension);
    m_started = false;
    m_failed = false;
}

// The journal is replaced only by a run that renames something, so a run that stops
// before its first rename leaves the last run undoable.
bool RunJournal::Write(std::string_view oldName, std::string_view newName) {
    if (!m_started) {
        m_started = true;
        const std::string path = Path();
        std::error_code error;
        m_file = path.empty() ? nullptr : m_fs.CreateAppendFile(path, error);
        if (!m_file) {
            Abandon();
        }
        m_pending = JournalHead(m_folder, m_extension);
    }
    if (m_file) {
        m_pending += JournalRecordLine(oldName, newName);
    }
    return m_file != nullptr;
}

// The records written since the last flush go to the file in one piece, then to the
// disk.
bool RunJournal::Flush() {
    if (m_file && (m_file->Append(m_pending) || m_file->Flush())) {
        Abandon();
    }
    m_pending.clear();
    return m_file != nullptr;
}

// Without these lines undo would take the files now under the records' new names,
// which are other files, for those that were never renamed. When they cannot be
// written, undo still renames nothing over an existing name.
void RunJournal::Cancel(std::size_t count) {
    for (std::size_t i = 0; i < count && m_file; ++i) {
        m_pending.append(kFailedLine).append(1, '\n');
    }
    Flush();
}

// A journal that cannot be written is of no use to undo: an older one would undo
// another run, a part of this one only a part.
void RunJournal::Abandon() {
    m_file.reset();
    m_pending.clear();
    if (!m_failed) {
        m_failed = true;
        Remove();
    }
}

// A failed close loses nothing here: each record was flushed to the disk when written.
void RunJournal::Finish() {
    if (m_file) {
        m_file->Close();
        m_file.reset();
    }
}

std::optional<JournalContent> RunJournal::Read() {
    const std::string path = Path();
    std::string text;
    if (path.empty() || m_fs.ReadFile(path, text)) {
        return std::nullopt;
    }
    return ParseJournal(text);
}

std::size_t RunJournal::UndoableCount() {
    const std::optional<JournalContent> journal = Read();
    return journal ? journal->records.size() : 0;
}

bool RunJournal::Remove() {
    const std::string path = Path();
    return path.empty() || !m_fs.DeleteFile(path);
}

}  // namespace morvane
