#include "NameKeySet.h"

#include <functional>

namespace morvane {
namespace {

std::uint32_t HashOf(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>()(key);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

void NameKeySet::Reserve(std::size_t keys) {
    m_keys.reserve(keys);
    std::size_t size = 16;
    while (size < keys * 2) {
        size *= 2;
    }
    if (size > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(size, Slot{});
        for (const Slot& slot : old) {
            if (slot.key != 0) {
                m_slots[Find(m_keys[slot.key - 1], slot.hash)] = slot;
            }
        }
    }
}

// The slot holding key, or the empty slot where it would go.
std::size_t NameKeySet::Find(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.key == 0 || (slot.hash == hash && m_keys[slot.key - 1] == key)) {
            return i;
        }
    }
}

std::uint8_t NameKeySet::Marks(std::string_view key) const {
    if (m_slots.empty()) {
        return 0;
    }
    return m_slots[Find(key, HashOf(key))].marks;
}

void NameKeySet::Mark(std::string_view key, std::uint8_t set, std::uint8_t clear) {
    if ((m_keys.size() + 1) * 2 > m_slots.size()) {
        Grow();
    }
    const std::uint32_t hash = HashOf(key);
    Slot& slot = m_slots[Find(key, hash)];
    if (slot.key == 0) {
        m_keys.emplace_back(key);
        slot = Slot{hash, static_cast<std::uint32_t>(m_keys.size()), 0};
    }
    slot.marks = static_cast<std::uint8_t>((slot.marks & ~clear) | set);
}

void NameKeySet::Grow() {
    Reserve(m_slots.empty() ? 8 : m_slots.size());
}

}  // namespace morvane
