// The names of a folder as a plan sees them, by their keys: which are there now, which
// were listed when the plan was made, which a step of the plan gave, and which a file
// left for a temporary name. A plan asks several of these per entry of folders of
// 100,000 names, so the keys live in one array and are found through an open-addressing
// table of their hashes, without a node per name; a key once added stays, its marks
// change.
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

    void Reserve(std::size_t keys);
    // The marks of key; 0 for a key never added.
    std::uint8_t Marks(std::string_view key) const;
    // Sets and clears marks of key, adding it when it is new.
    void Mark(std::string_view key, std::uint8_t set, std::uint8_t clear = 0);

  private:
    // The marks beside the hash, so that a question about a key reads one slot and the
    // key's bytes.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t key = 0;  // index into m_keys plus one; 0: empty
        std::uint8_t marks = 0;
    };
    std::size_t Find(std::string_view key, std::uint32_t hash) const;
    void Grow();

    std::vector<std::string> m_keys;
    std::vector<Slot> m_slots;  // a power of two, at most half full
};

}  // namespace morvane
