/*
 * Keeps a set of byte-string keys with a few mark bits each, as records packed in one string and
 * an open-addressing table pointing into it. Marks and Mark look a key up and act on it at once;
 * Locate gives a Place that MarksAt and MarkAt can use without a second search. Adding a key may
 * grow the table and move its slots, but a record keeps its offset for good, as no key is ever
 * removed.
 */
#include "NameKeySet.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "ByteWords.h"

namespace morvane {
namespace {

// Eight bytes at a time, each mixed in by a multiplication, then the high bits folded
// into the low ones the table is indexed by: a few steps for a name, where a general
// string hash takes several times as many.
std::uint32_t HashOf(std::string_view key) {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15;
    // The length starts the hash, so that short keys differing only in leading zero bytes, which
    // pack to the same word, still differ.
    std::uint64_t hash = key.size() * kMix;
    std::uint64_t word = 0;
    const std::size_t size = key.size();
    if (size < sizeof word) {
        for (const char c : key) {
            word = word << 8 | static_cast<unsigned char>(c);
        }
        hash = (hash ^ word) * kMix;
    } else {
        // The last eight bytes are taken again rather than one at a time.
        for (std::size_t at = 0;; at += sizeof word) {
            // For 11 bytes the words start at 0 and at min(8, 3) = 3, so bytes 3 to 7 are read
            // twice and nothing past the end is touched.
            word = WordAt(key.data() + std::min(at, size - sizeof word));
            hash = (hash ^ word) * kMix;
            if (at + sizeof word >= size) {
                break;
            }
        }
    }
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93;
    hash ^= hash >> 32;
    return static_cast<std::uint32_t>(hash);
}

}  // namespace

void NameKeySet::Reserve(std::size_t keys, std::size_t bytes) {
    m_records.reserve(bytes + keys * kRecordHead);
    // A power of two, so that Find can use a mask, and at least twice the keys: 100 keys get 256
    // slots. The table never shrinks.
    std::size_t size = 16;
    while (size < keys * 2) {
        size *= 2;
    }
    if (size > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(size, Slot{});
        for (const Slot& slot : old) {
            if (slot.record != 0) {
                // The stored hash saves hashing the key again. Only slots move; the records stay
                // where they are.
                m_slots[Find(KeyOf(slot), slot.hash)] = slot;
            }
        }
    }
}

// The length has its low byte first: 300 is stored as 0x2C, 0x01. The view lasts only until
// m_records grows.
std::string_view NameKeySet::KeyOf(const Slot& slot) const {
    const auto* head = reinterpret_cast<const unsigned char*>(m_records.data() + slot.record - 1);
    const std::size_t length = head[1] | static_cast<std::size_t>(head[2]) << 8;
    return {m_records.data() + slot.record - 1 + kRecordHead, length};
}

std::uint8_t& NameKeySet::MarksOf(const Slot& slot) {
    return reinterpret_cast<std::uint8_t&>(m_records[slot.record - 1]);
}

// The slot holding key, or the empty slot where it would go.
std::size_t NameKeySet::Find(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    // Goes on to the next slot, round the end, until the key or an empty slot turns up. It needs a
    // table that is not empty, and ends because at least half the slots are free.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.record == 0 || (slot.hash == hash && KeyOf(slot) == key)) {
            return i;
        }
    }
}

NameKeySet::Place NameKeySet::Locate(std::string_view key) const {
    const std::uint32_t hash = HashOf(key);
    // Without a table the slot means nothing, but the hash is good, and MarkAt finds the slot from
    // it after growing.
    return {m_slots.empty() ? 0 : Find(key, hash), hash};
}

std::uint8_t NameKeySet::MarksAt(Place place) const {
    if (m_slots.empty() || m_slots[place.slot].record == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(m_records[m_slots[place.slot].record - 1]);
}

std::uint8_t NameKeySet::Marks(std::string_view key) const {
    return MarksAt(Locate(key));
}

void NameKeySet::Mark(std::string_view key, std::uint8_t set, std::uint8_t clear) {
    MarkAt(Locate(key), key, set, clear);
}

bool NameKeySet::NeedsRoom() const {
    // With 16 slots the eighth key still fits, 8 * 2 = 16; the ninth makes the table grow.
    return (m_count + 1) * 2 > m_slots.size();
}

void NameKeySet::MarkAt(Place place, std::string_view key, std::uint8_t set, std::uint8_t clear) {
    // Grows only for a new key; the slots then move, so the place is looked up again.
    if (m_slots.empty() || (m_slots[place.slot].record == 0 && NeedsRoom())) {
        Grow();
        place.slot = Find(key, place.hash);
    }
    Slot& slot = m_slots[place.slot];
    if (slot.record == 0) {
        // No name of any file system comes near these limits.
        if (key.size() > 0xFFFF || m_records.size() + kRecordHead + key.size() >= UINT32_MAX) {
            throw std::length_error("NameKeySet: key too long");
        }
        // Offset plus one, because 0 marks an empty slot and the first record starts at offset 0.
        slot = Slot{place.hash, static_cast<std::uint32_t>(m_records.size() + 1)};
        m_records.push_back('\0');
        m_records.push_back(static_cast<char>(key.size() & 0xFF));
        m_records.push_back(static_cast<char>(key.size() >> 8));
        m_records.append(key);
        ++m_count;
    }
    // Taken after the record is added, since appending may move the string's bytes. A mark in both
    // clear and set ends up set.
    std::uint8_t& marks = MarksOf(slot);
    marks = static_cast<std::uint8_t>((marks & ~clear) | set);
}

// Walks the records themselves, not the table. Keys left without marks stay in the set, so every
// Place remains good.
void NameKeySet::Remark(std::uint8_t any, std::uint8_t becomes) {
    for (std::size_t at = 0; at < m_records.size();) {
        auto& marks = reinterpret_cast<std::uint8_t&>(m_records[at]);
        marks = (marks & any) != 0 ? becomes : 0;
        const auto* head = reinterpret_cast<const unsigned char*>(m_records.data() + at);
        at += kRecordHead + (head[1] | static_cast<std::size_t>(head[2]) << 8);
    }
}

void NameKeySet::Grow() {
    // Doubles the table: 16 slots ask for room for 16 keys, which takes 32. The first call gives
    // 16.
    Reserve(m_slots.empty() ? 8 : m_slots.size());
}

}  // namespace morvane
