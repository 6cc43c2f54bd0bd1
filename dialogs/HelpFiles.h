// Finding the program's help: the contents file "Morvane.cnt" and the help file
// "MORVANE.HLP" next to the program file, or else in "../share/morvane" from the
// program's folder, where an installed tree keeps them under any prefix. Both must be
// readable files (no pipe or device) before help opens; it opens at topic 1.
#pragma once

#include <string>
#include <vector>

#include "FileSystem.h"
#include "System.h"

namespace morvane {

inline constexpr const char* kContentsFileName = "Morvane.cnt";
inline constexpr const char* kHelpFileName = "MORVANE.HLP";
inline constexpr int kFirstHelpTopic = 1;

namespace text {
inline constexpr const char* kHelpCaption = "ヘルプ";
inline constexpr const char* kContentsFileMissing =
    "ヘルプファイル[Morvane.cnt]が見つかりません。\n\n※Morvane."
    "exeと同じフォルダにコピーしてください";
inline constexpr const char* kHelpFileMissing =
    "ヘルプファイル[MORVANE.HLP]が見つかりません。\n\n※Morvane."
    "exeと同じフォルダにコピーしてください";
}  // namespace text

// The folders searched for help, in order: the program's folder, then the installed
// tree's data folder beside it. None when the program's path is unknown.
std::vector<std::string> HelpFolders(IFileSystem& fileSystem, ISystem& system);

struct HelpLookup {
    enum class Result { Found, ContentsMissing, HelpMissing };
    Result result;
    std::string helpFile;  // full path, when found
};

// The first folder holding a readable contents file is the help's folder; its help
// file must be readable too. The pair is never split across folders.
HelpLookup FindHelpFiles(IFileSystem& fileSystem, const std::vector<std::string>& folders);

}  // namespace morvane
