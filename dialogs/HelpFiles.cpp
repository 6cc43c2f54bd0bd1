#include "dialogs/HelpFiles.h"

namespace morvane {

namespace {

std::string& DataFolder() {
    static std::string folder = MORVANE_DATA_DIR;
    return folder;
}

}  // namespace

const std::string& HelpDataFolder() {
    return DataFolder();
}

void SetHelpDataFolder(std::string folder) {
    DataFolder() = std::move(folder);
}

std::vector<std::string> HelpFolders(IFileSystem& fileSystem) {
    // An unknown program path gives no folder, not the current one.
    std::vector<std::string> folders;
    std::string programFolder(FolderOf(fileSystem.ProgramFilePath()));
    if (!programFolder.empty()) {
        folders.push_back(std::move(programFolder));
    }
    if (!HelpDataFolder().empty()) {
        folders.push_back(HelpDataFolder());
    }
    return folders;
}

HelpLookup FindHelpFiles(IFileSystem& fileSystem, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (fileSystem.Access(JoinPath(folder, kContentsFileName), AccessMode::Read)) {
            std::string helpFile = JoinPath(folder, kHelpFileName);
            if (!fileSystem.Access(helpFile, AccessMode::Read)) {
                return {HelpLookup::Result::HelpMissing, {}};
            }
            return {HelpLookup::Result::Found, std::move(helpFile)};
        }
    }
    return {HelpLookup::Result::ContentsMissing, {}};
}

}  // namespace morvane
