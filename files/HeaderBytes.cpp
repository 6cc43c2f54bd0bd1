/*
 * Answers range requests on a file from a cached head where it can, and from separate reads beyond
 * that. Read picks the path: a range ending within kHeadLimit grows the head through GrowHead and
 * is copied from it, while a later one is read anew each time. Both paths go through Fetch, which
 * keeps the shared count of reads and bytes. ByteCursor then decodes the bytes, and its first
 * failure sticks.
 */
#include "HeaderBytes.h"

#include <algorithm>

namespace morvane {

HeaderBytes::HeaderBytes(ReadAt read, std::uint64_t fileSize)
    : m_read(std::move(read)), m_fileSize(fileSize) {}

// The lambda keeps only the view, so the memory behind it must outlive this object.
HeaderBytes::HeaderBytes(std::string_view file)
    : HeaderBytes(
          [file](std::uint64_t offset, char* into, std::size_t size) -> std::size_t {
              if (offset >= file.size()) {
                  return 0;
              }
              const std::size_t count = std::min<std::size_t>(size, file.size() - offset);
              std::copy_n(file.data() + offset, count, into);
              return count;
          },
          file.size()) {}

bool HeaderBytes::Fetch(std::uint64_t offset, char* into, std::size_t size) {
    // m_spent never passes kReadBudget, so the subtraction cannot wrap.
    if (m_reads >= kReadCount || size > kReadBudget - m_spent) {
        return false;
    }
    ++m_reads;
    m_spent += size;
    // A short read is a failure, yet its full size stays charged.
    return m_read(offset, into, size) == size;
}

// The head grows to at least size bytes, by doubling, so a walk over a file's first
// segments costs a few reads; never past kHeadLimit or the file's end.
bool HeaderBytes::GrowHead(std::size_t size) {
    const std::size_t fileHead =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_fileSize, kHeadLimit));
    if (size > fileHead) {
        return false;
    }
    // With 16384 bytes held, a request for 20000 grows the head to 32768.
    const std::size_t grown = std::min(fileHead, std::max({size, m_head.size() * 2, kFirstRead}));
    const std::size_t had = m_head.size();
    m_head.resize(grown);
    if (!Fetch(had, m_head.data() + had, grown - had)) {
        // Dropping the unfilled tail keeps Read from taking its zeros for file content.
        m_head.resize(had);
        return false;
    }
    return true;
}

bool HeaderBytes::Read(std::uint64_t offset, std::size_t size, std::string& out) {
    out.clear();
    // Testing offset first keeps the subtraction from wrapping, and offset + size below from
    // overflowing.
    if (offset > m_fileSize || size > m_fileSize - offset) {
        return false;
    }
    const std::uint64_t end = offset + size;
    if (end <= kHeadLimit) {
        if (end > m_head.size() && !GrowHead(static_cast<std::size_t>(end))) {
            return false;
        }
        out.assign(m_head, static_cast<std::size_t>(offset), size);
        return true;
    }
    out.resize(size);
    if (!Fetch(offset, out.data(), size)) {
        out.clear();
        return false;
    }
    return true;
}

bool HeaderBytes::ReadNumber(std::uint64_t offset, int size, bool bigEndian, std::uint64_t& value) {
    std::string bytes;
    if (!Read(offset, static_cast<std::size_t>(size), bytes)) {
        return false;
    }
    ByteCursor cursor(bytes, bigEndian);
    value = cursor.Number(size);
    return cursor.Ok();
}

void ByteCursor::Seek(std::size_t at) {
    if (!m_ok || at > m_bytes.size()) {
        m_ok = false;
        return;
    }
    m_at = at;
}

std::uint64_t ByteCursor::Number(int size) {
    if (!m_ok || size < 0 || size > 8 || static_cast<std::size_t>(size) > Left()) {
        m_ok = false;
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        // Bytes 01 02 give 0x0102 big-endian and 0x0201 little-endian, as the latter is taken from
        // its last byte.
        const auto byte = static_cast<unsigned char>(
            m_bytes[m_at + static_cast<std::size_t>(m_big ? i : size - 1 - i)]);
        value = value << 8 | byte;
    }
    m_at += static_cast<std::size_t>(size);
    return value;
}

std::string_view ByteCursor::Bytes(std::size_t count) {
    if (!m_ok || count > Left()) {
        m_ok = false;
        return {};
    }
    const std::string_view bytes = m_bytes.substr(m_at, count);
    m_at += count;
    return bytes;
}

}  // namespace morvane
