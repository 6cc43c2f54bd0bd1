// The bytes of a file's headers, read on demand within a budget: the file's start in one
// growing piece, anything further in pieces of their own. However a file's offsets and
// counts lie, a reader of it reads at most kReadBudget bytes in at most kReadCount reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace morvane {

class HeaderBytes {
  public:
    // Reads up to size bytes at offset into into; the count read, 0 at the end or on error.
    using ReadAt = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t size)>;

    static constexpr std::size_t kFirstRead = 16 * 1024;
    static constexpr std::size_t kHeadLimit = 256 * 1024;
    static constexpr std::size_t kReadBudget = 1024 * 1024;
    static constexpr int kReadCount = 48;

    HeaderBytes(ReadAt read, std::uint64_t fileSize);
    // Bytes held in memory, as a whole file: what tests and the fuzz target read.
    explicit HeaderBytes(std::string_view file);

    std::uint64_t FileSize() const { return m_fileSize; }
    // The bytes [offset, offset + size) into out; false when the file ends before or the
    // budget is spent.
    bool Read(std::uint64_t offset, std::size_t size, std::string& out);
    // Big- or little-endian numbers; nothing on a short read.
    bool ReadNumber(std::uint64_t offset, int size, bool bigEndian, std::uint64_t& value);

  private:
    bool Fetch(std::uint64_t offset, char* into, std::size_t size);
    bool GrowHead(std::size_t size);

    ReadAt m_read;
    std::uint64_t m_fileSize;
    std::string m_head;  // the file from its first byte
    std::size_t m_spent = 0;
    int m_reads = 0;
};

// A cursor over bytes in memory, for the boxes and directories read whole.
class ByteCursor {
  public:
    ByteCursor(std::string_view bytes, bool bigEndian) : m_bytes(bytes), m_big(bigEndian) {}
    bool Ok() const { return m_ok; }
    std::size_t Position() const { return m_at; }
    std::size_t Left() const { return m_ok ? m_bytes.size() - m_at : 0; }
    void Seek(std::size_t at);
    void Skip(std::size_t count) { Seek(m_at + count); }
    // A number of size bytes (0 to 8; 0 reads as 0); 0 and the cursor spoilt when short.
    std::uint64_t Number(int size);
    std::string_view Bytes(std::size_t count);

  private:
    std::string_view m_bytes;
    bool m_big;
    std::size_t m_at = 0;
    bool m_ok = true;
};

}  // namespace morvane
