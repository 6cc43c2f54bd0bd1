// The names of a folder as a plan sees them, by their keys: which are there now, which
// were listed when the plan was made, which a step of the plan gave, and which a file
// left for a temporary name. A plan asks several of these per entry of folders of
// 100,000 names, so the keys' bytes live one after another in one array, found through
// an open-addressing table of their hashes, without a node or an allocation per name; a
// key once added stays, its marks change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class NameKeySet {
  public:
    // Marks of a key.
    static constexpr std::uint8_t kPresent = 1;   // in the folder as the plan leaves it
    static constexpr std::uint8_t kProduced = 2;  // given by a step of the plan
    static constexpr std::uint8_t kFreed = 4;     // listed, then left for a temporary name
    static constexpr std::uint8_t kListed = 8;    // in the folder when the plan was made

    // Where a key is in the set, or would go: a step asks about a key and then marks it
    // without looking for it twice. It holds until the next key is added.
    struct Place {
        std::size_t slot = 0;
        std::uint32_t hash = 0;
    };

    // Room for keys in all, whose bytes come to about bytes.
    void Reserve(std::size_t keys, std::size_t bytes = 0);
    // The marks of key; 0 for a key never added.
    std::uint8_t Marks(std::string_view key) const;
    // Sets and clears marks of key, adding it when it is new.
    void Mark(std::string_view key, std::uint8_t set, std::uint8_t clear = 0);

    Place Locate(std::string_view key) const;
    std::uint8_t MarksAt(Place place) const;
    // Mark at a place found for key since the last key was added.
    void MarkAt(Place place, std::string_view key, std::uint8_t set, std::uint8_t clear = 0);
    // Every key holding any of the marks any gets the marks becomes; every other one none.
    void Remark(std::uint8_t any, std::uint8_t becomes);

  private:
    // A slot holds the hash and where the key's record starts; the record holds the
    // key's marks, its length and its bytes, so that a question about a key reads one
    // slot and one record, and the table stays small enough for the cache.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t record = 0;  // offset of the key's record in m_records plus one; 0: empty
    };
    static constexpr std::size_t kRecordHead = 3;  // the marks, then the length in two bytes
    std::size_t Find(std::string_view key, std::uint32_t hash) const;
    std::string_view KeyOf(const Slot& slot) const;
    std::uint8_t& MarksOf(const Slot& slot);
    bool NeedsRoom() const;
    void Grow();

    std::string m_records;      // every key's record, one after another
    std::size_t m_count = 0;    // keys added
    std::vector<Slot> m_slots;  // a power of two, at most half full
};

}  // namespace morvane
