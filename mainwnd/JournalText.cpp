/*
 * Writes the journal of a rename run as tab-separated lines and reads it back. The writers escape
 * paths and names, so a tab or line end in the text is always a separator. ParseJournal goes the
 * other way: it drops an unfinished last line, checks the format line, has SplitTabs cut each
 * further line into fields, and lets ReadLine apply them in order to one Reading. The order
 * matters, because failed and moved lines speak of renames already read. A single line that does
 * not fit makes the whole journal read as nothing.
 */
#include "JournalText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "ByteWords.h"

namespace morvane {
namespace {

constexpr std::string_view kFormatLine = "morvane-journal 2";
constexpr std::string_view kFolderKey = "folder";
constexpr std::string_view kIdentityKey = "identity";
constexpr std::string_view kStartedKey = "started";
constexpr std::string_view kExtensionKey = "extension";
constexpr std::string_view kRenameKey = "rename";
constexpr std::string_view kFailedKey = "failed";
constexpr std::string_view kMovedKey = "moved";

// Takes the byte unsigned: as a signed char, the bytes from 0x80 up in a UTF-8 name would be
// negative and count as below 0x20.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

constexpr char kHex[] = "0123456789ABCDEF";

// A run writes a record per file, so a line is made in a buffer and added to the text in
// one piece. An escaped byte takes three.
constexpr std::size_t kEscapedBytes = 3;

// Whether any of the eight bytes of word is a control byte or '%'.
bool NeedsEscape(std::uint64_t word) {
    return AnyByteBelow(word, 0x20) || AnyByteIs(word, 0x7F) || AnyByteIs(word, '%');
}

// Returns the end of what it wrote and checks no room: the caller must give three bytes for each
// byte of input. '%' is escaped too, or a name holding "%41" would read back as "A".
char* WriteEscaped(char* out, std::string_view bytes) {
    // Eight plain bytes at a time, as most names are; from the first eight that hold a byte
    // to escape, one at a time.
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    // With a '%' as the eleventh of 20 bytes, the first eight are copied as a word and the other
    // twelve go through the loop below.
    while (bytes.size() >= kWord && !NeedsEscape(WordAt(bytes.data()))) {
        out = std::copy_n(bytes.data(), kWord, out);
        bytes.remove_prefix(kWord);
    }
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (IsControl(u) || u == '%') {
            *out++ = '%';
            *out++ = kHex[u >> 4];
            *out++ = kHex[u & 0xF];
        } else {
            *out++ = c;
        }
    }
    return out;
}

char* WriteText(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    // Text of any length goes through a fixed buffer of 3 * 256 = 768 bytes, the most one piece
    // can become. Each byte is escaped by itself, so a cut between pieces changes nothing in the
    // result.
    constexpr std::size_t kPiece = 256;
    char buffer[kEscapedBytes * kPiece];
    for (; !bytes.empty(); bytes.remove_prefix(std::min(bytes.size(), kPiece))) {
        out.append(buffer, WriteEscaped(buffer, bytes.substr(0, kPiece)));
    }
}

// Capital digits only, as the writers give them; "%2f" is therefore refused by Unescape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A NUL would end the path or name short on its way to the system, so that another file
// or folder were named: no text holding one is taken.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    // Decoding only ever shortens the text, so this one reservation is enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.append(1, text[i]);
            continue;
        }
        // Two digits must follow the '%': for "%4" at the end of the text, i + 2 equals the size
        // and the text is refused.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0 || high * 16 + low == 0) {
            return std::nullopt;
        }
        out.append(1, static_cast<char>(high * 16 + low));
        // Steps over the digits, so a decoded byte is not looked at again: "%2541" gives "%41",
        // not "A".
        i += 2;
    }
    return out;
}

// A name the journal may give back: one entry of its folder.
std::optional<std::string> UnescapeName(std::string_view text) {
    // Decoded before it is checked, so that "%2F" is caught as the '/' it stands for.
    std::optional<std::string> name = Unescape(text);
    if (name &&
        (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos)) {
        return std::nullopt;
    }
    return name;
}

// The whole text must be the number: std::from_chars takes no leading space, '+' or "0x", and
// anything left over after the digits is refused, as is a value too large for Number.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The two digits of each byte value, so that a number is written a byte at a time.
constexpr std::array<char, 512> kHexPairs = [] {
    std::array<char, 512> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        // Byte 0x4F has its '4' at 158 and its 'F' at 159.
        pairs[2 * byte] = kHex[byte >> 4];
        pairs[2 * byte + 1] = kHex[byte & 0xF];
    }
    return pairs;
}();

char* WriteHex(char* out, std::uint64_t value) {
    // Four bits to a digit, rounded up, with one digit for zero, whose bit width is 0. 0x1A3 is 9
    // bits wide, so (9 + 3) / 4 gives 3 digits; a full 64-bit value takes 16, which the callers'
    // buffers count on.
    const std::size_t digits = std::max<std::size_t>(1, (std::bit_width(value) + 3) / 4);
    char* const end = out + digits;
    char* at = end;
    // Filled from the right: for 0x1A3 the pair "A3" goes in first, and the odd digit "1" is left
    // for the step after the loop.
    for (; at - out >= 2; value >>= 8) {
        at -= 2;
        std::memcpy(at, &kHexPairs[2 * (value & 0xFF)], 2);
    }
    if (at != out) {
        *out = kHex[value & 0xF];
    }
    return end;
}

// A tab before each of the three fields.
constexpr std::size_t kIdentityBytes = 3 * 17;

char* WriteIdentity(char* out, const FileIdentity& identity) {
    for (const std::uint64_t part : {identity.volume, identity.file, identity.born}) {
        *out++ = '\t';
        out = WriteHex(out, part);
    }
    return out;
}

void AppendIdentity(std::string& out, const FileIdentity& identity) {
    char buffer[kIdentityBytes];
    out.append(buffer, WriteIdentity(buffer, identity));
}

// Three hexadecimal fields from first on.
std::optional<FileIdentity> ParseIdentity(const std::vector<std::string_view>& fields,
                                          std::size_t first) {
    // Does not check the number of fields: the caller must have made sure that first + 2 is still
    // inside, as ReadLine does by the field count it asks of each kind of line.
    const auto volume = ParseNumber<std::uint64_t>(fields[first], 16);
    const auto file = ParseNumber<std::uint64_t>(fields[first + 1], 16);
    const auto born = ParseNumber<std::uint64_t>(fields[first + 2], 16);
    if (!volume || !file || !born) {
        return std::nullopt;
    }
    return FileIdentity{*volume, *file, *born};
}

// Gives one field more than there are tabs, empty ones included, so an empty extension still
// counts as a field. The fields are views into line and last only as long as its text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

// What the lines have given so far; the journal stands when every part of its head came.
struct Reading {
    JournalContent content;
    std::size_t standing = 0;  // records not cancelled by a "failed" line
    // Each flag is set by its head line, and ReadLine takes such a line only while the flag is
    // clear, so a head line given twice spoils the journal.
    bool folder = false;
    bool identity = false;
    bool started = false;
    bool extension = false;
};

// A line counts only with its known key and the exact number of fields; everything else, an empty
// line too, falls through to the false at the end. Head lines are not held to any order among
// themselves or against the renames.
bool ReadLine(const std::vector<std::string_view>& fields, Reading& reading) {
    JournalContent& content = reading.content;
    const std::string_view key = fields[0];
    if (key == kFolderKey && fields.size() == 2 && !reading.folder) {
        std::optional<std::string> folder = Unescape(fields[1]);
        reading.folder = folder.has_value();
        content.folder = folder.value_or(std::string());
        return reading.folder;
    }
    if (key == kIdentityKey && fields.size() == 4 && !reading.identity) {
        const std::optional<FileIdentity> identity = ParseIdentity(fields, 1);
        reading.identity = identity.has_value();
        content.folderIdentity = identity.value_or(FileIdentity{});
        return reading.identity;
    }
    if (key == kStartedKey && fields.size() == 2 && !reading.started) {
        const auto started = ParseNumber<std::int64_t>(fields[1], 10);
        reading.started = started.has_value();
        content.started = started.value_or(0);
        return reading.started;
    }
    if (key == kExtensionKey && fields.size() == 2 && !reading.extension) {
        std::optional<std::string> extension = Unescape(fields[1]);
        reading.extension = extension.has_value();
        content.extension = extension.value_or(std::string());
        return reading.extension;
    }
    if (key == kRenameKey && fields.size() == 6) {
        std::optional<std::string> oldName = UnescapeName(fields[1]);
        std::optional<std::string> newName = UnescapeName(fields[2]);
        const std::optional<FileIdentity> identity = ParseIdentity(fields, 3);
        if (!oldName || !newName || !identity) {
            return false;
        }
        // Cuts off the cancelled records before adding the new one. After rename A, rename B,
        // failed, rename C, standing is 1 when C is read, so B goes and C becomes record 1.
        content.records.resize(reading.standing);
        content.records.push_back({std::move(*oldName), std::move(*newName), *identity});
        ++reading.standing;
        return true;
    }
    if (key == kFailedKey && fields.size() == 1 && reading.standing != 0) {
        // Only the count goes down; the record stays in the vector until the next rename line or
        // the end of ParseJournal removes it. Several failed lines in a row cancel one record
        // each, from the last backwards.
        --reading.standing;
        return true;
    }
    if (key == kMovedKey && fields.size() == 5) {
        const auto record = ParseNumber<std::size_t>(fields[1], 16);
        const std::optional<FileIdentity> identity = ParseIdentity(fields, 2);
        // Compared with standing, not with the vector's size, which may still include a cancelled
        // record.
        if (!record || *record >= reading.standing || !identity) {
            return false;
        }
        content.records[*record].identity = *identity;
        return true;
    }
    return false;
}

}  // namespace

std::string JournalHead(std::string_view folder, const FileIdentity& folderIdentity,
                        std::int64_t started, std::string_view extension) {
    std::string head(kFormatLine);
    // Each line end is written ahead of the next key, and the last one after the extension;
    // without that one ParseJournal would drop the extension line as cut short.
    head.append(1, '\n').append(kFolderKey).append(1, '\t');
    AppendEscaped(head, folder);
    head.append(1, '\n').append(kIdentityKey);
    AppendIdentity(head, folderIdentity);
    head.append(1, '\n').append(kStartedKey).append(1, '\t').append(std::to_string(started));
    head.append(1, '\n').append(kExtensionKey).append(1, '\t');
    AppendEscaped(head, extension);
    head.append(1, '\n');
    return head;
}

void AppendJournalRecord(std::string& text, std::string_view oldName, std::string_view newName,
                         const FileIdentity& identity) {
    constexpr std::size_t kLongestName = 1024;  // longer than any a file system gives
    // Room for the worst case, every byte of both names escaped: 6 + 2 * (1 + 3 * 1024) + 51 + 1 =
    // 6204 bytes. A longer name takes the slower way below, which has no limit and gives the same
    // line.
    char line[kRenameKey.size() + 2 * (1 + kEscapedBytes * kLongestName) + kIdentityBytes + 1];
    if (oldName.size() > kLongestName || newName.size() > kLongestName) {
        text.append(kRenameKey).append(1, '\t');
        AppendEscaped(text, oldName);
        text.append(1, '\t');
        AppendEscaped(text, newName);
        AppendIdentity(text, identity);
        text.append(1, '\n');
        return;
    }
    char* out = WriteText(line, kRenameKey);
    *out++ = '\t';
    out = WriteEscaped(out, oldName);
    *out++ = '\t';
    out = WriteEscaped(out, newName);
    out = WriteIdentity(out, identity);
    *out++ = '\n';
    text.append(line, out);
}

std::string JournalRecordLine(std::string_view oldName, std::string_view newName,
                              const FileIdentity& identity) {
    std::string line;
    AppendJournalRecord(line, oldName, newName, identity);
    return line;
}

std::string JournalFailedLine() {
    return std::string(kFailedKey) + '\n';
}

// The record is counted as ReadLine counts it, leaving out those cancelled by failed lines, and
// written in hexadecimal: record 26 is "1A". Sixteen digits hold any 64-bit number.
std::string JournalMovedLine(std::size_t record, const FileIdentity& identity) {
    std::string line(kMovedKey);
    line.append(1, '\t');
    char number[16];
    line.append(number, WriteHex(number, record));
    AppendIdentity(line, identity);
    line.append(1, '\n');
    return line;
}

std::optional<JournalContent> ParseJournal(std::string_view text, const PathRules& paths) {
    // Only whole lines: the last one may have been cut short mid-write.
    text = text.substr(0, text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1);
    // The writers escape these bytes, so one standing here as it is did not come from them.
    if (std::any_of(text.begin(), text.end(), [](char c) {
            return IsControl(static_cast<unsigned char>(c)) && c != '\t' && c != '\n';
        })) {
        return std::nullopt;
    }
    // The line end is part of the comparison, so that "morvane-journal 20" is not taken for this
    // format.
    if (!text.starts_with(std::string(kFormatLine) + '\n')) {
        return std::nullopt;
    }
    text.remove_prefix(kFormatLine.size() + 1);
    Reading reading;
    // The text ends in a line end by now, so the loop uses up all of it.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        if (!ReadLine(SplitTabs(text.substr(0, end)), reading)) {
            return std::nullopt;
        }
        text.remove_prefix(end + 1);
    }
    if (!reading.folder || !reading.identity || !reading.started || !reading.extension ||
        !paths.IsFullPath(reading.content.folder)) {
        return std::nullopt;
    }
    // Removes records cancelled by failed lines after the last rename.
    reading.content.records.resize(reading.standing);
    return std::move(reading.content);
}

}  // namespace morvane
