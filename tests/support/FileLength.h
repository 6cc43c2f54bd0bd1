// Gives a file its length, whatever it held: what is added reads as zeros and takes no
// room on the disk, so a test can have files of many gigabytes.
#pragma once

#include <cstdint>
#include <string>

#ifdef _WIN32
#include "WideApi.h"
#else
#include <unistd.h>
#endif

namespace morvane::test {

inline bool SetLength(const std::string& path, std::int64_t bytes) {
#ifdef _WIN32
    win32::Handle file(CreateFileW(win32::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER length{};
    length.QuadPart = bytes;
    return file.IsOpen() && SetFilePointerEx(file.Get(), length, nullptr, FILE_BEGIN) &&
           SetEndOfFile(file.Get());
#else
    return truncate(path.c_str(), bytes) == 0;
#endif
}

}  // namespace morvane::test
