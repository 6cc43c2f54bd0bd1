// libFuzzer target for the date-taken reader: any bytes as a whole file. The reader must
// neither crash nor read past its budget, whatever offsets and counts the file claims.
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DMORVANE_BUILD_FUZZ=ON
//   cmake --build build-fuzz --target date_taken_fuzz
//   build-fuzz/fuzz/date_taken_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DateTaken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::size_t spent = 0;
    int reads = 0;
    morvane::HeaderBytes memory(file);
    morvane::HeaderBytes counted(
        [&](std::uint64_t offset, char* into, std::size_t wanted) -> std::size_t {
            ++reads;
            spent += wanted;
            if (offset >= file.size()) {
                return 0;
            }
            const std::size_t count = wanted < file.size() - offset ? wanted : file.size() - offset;
            for (std::size_t i = 0; i < count; ++i) {
                into[i] = file[offset + i];
            }
            return count;
        },
        file.size());
    const auto taken = morvane::ReadDateTaken(counted);
    if (reads > morvane::HeaderBytes::kReadCount || spent > morvane::HeaderBytes::kReadBudget) {
        std::abort();
    }
    if (taken && (taken->nanoseconds < 0 || taken->nanoseconds >= 1000000000)) {
        std::abort();
    }
    return 0;
}
