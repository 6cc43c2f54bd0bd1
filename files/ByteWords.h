// Eight bytes of a name at a time: whether any of them is below a value, or is a given
// byte, in a few steps for all eight. A byte below n leaves its top bit set once n is
// taken from it; a byte equal to b is zero once flipped by b.
#pragma once

#include <cstdint>
#include <cstring>

namespace morvane {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;

inline std::uint64_t WordAt(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// n from 1 to 128.
inline constexpr bool AnyByteBelow(std::uint64_t word, std::uint8_t n) {
    return ((word - kEachByte * n) & ~word & 0x8080808080808080) != 0;
}

inline constexpr bool AnyByteIs(std::uint64_t word, std::uint8_t byte) {
    return AnyByteBelow(word ^ (kEachByte * byte), 1);
}

}  // namespace morvane
