// The system the tests run on: its file system and its system, how its paths are spelled,
// and which system a table row holds on, where a result differs by system: a row marked
// for one system is passed over on the other.
#pragma once

#include <string>

#ifdef _WIN32
#include "Win32FileSystem.h"
#include "Win32System.h"
#else
#include "PosixFileSystem.h"
#include "PosixSystem.h"
#endif

namespace morvane::test {

#ifdef _WIN32
using NativeFileSystem = Win32FileSystem;
using NativeSystem = Win32System;
inline constexpr char kSeparator = '\\';
inline constexpr const char* kTypedRoot = "C:\\";  // what a user types for the first root
inline constexpr const char* kRootFolder = "C:";   // the first root as the folder field shows it
inline constexpr const char* kRootVolume = "c";    // the first root as the drive list gives it
inline constexpr const char* kRootDriveEntry = "C ドライブ";
#else
using NativeFileSystem = PosixFileSystem;
using NativeSystem = PosixSystem;
inline constexpr char kSeparator = '/';
inline constexpr const char* kTypedRoot = "/";
inline constexpr const char* kRootFolder = "/";
inline constexpr const char* kRootVolume = "/";
inline constexpr const char* kRootDriveEntry = "/ ドライブ";
#endif

// A path a test writes with '/', spelled with the system's separator.
inline std::string Native(std::string path) {
    for (char& c : path) {
        c = c == '/' ? kSeparator : c;
    }
    return path;
}

enum class On { Both, Linux, Windows };

#ifdef _WIN32
inline constexpr On kThisSystem = On::Windows;
#else
inline constexpr On kThisSystem = On::Linux;
#endif

constexpr bool HoldsHere(On on) {
    return on == On::Both || on == kThisSystem;
}

}  // namespace morvane::test
