#include "HelpFiles.h"

namespace morvane {

namespace {

// Where an installed tree keeps the help, relative to the program's folder (its "bin").
constexpr const char* kInstalledHelpFolder = "share/morvane";

// A pipe or a device of the name is no help file: reading it could wait for ever.
bool IsReadableFile(IFileSystem& fileSystem, const std::string& path) {
    return fileSystem.CanAccess(path, AccessMode::Read) && fileSystem.IsRegularFile(path);
}

}  // namespace

std::vector<std::string> HelpFolders(IFileSystem& fileSystem, ISystem& system) {
    // An unknown program path gives no folder, not the current one.
    std::vector<std::string> folders;
    const PathRules& paths = fileSystem.Paths();
    const std::string programFolder(paths.FolderOf(system.ProgramFilePath().ValueOr({})));
    if (programFolder.empty()) {
        return folders;
    }
    folders.push_back(programFolder);
    folders.push_back(paths.Join(paths.FolderOf(programFolder), kInstalledHelpFolder));
    return folders;
}

HelpLookup FindHelpFiles(IFileSystem& fileSystem, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (IsReadableFile(fileSystem, fileSystem.Paths().Join(folder, kContentsFileName))) {
            std::string helpFile = fileSystem.Paths().Join(folder, kHelpFileName);
            if (!IsReadableFile(fileSystem, helpFile)) {
                return {HelpLookup::Result::HelpMissing, {}};
            }
            return {HelpLookup::Result::Found, std::move(helpFile)};
        }
    }
    return {HelpLookup::Result::ContentsMissing, {}};
}

}  // namespace morvane
