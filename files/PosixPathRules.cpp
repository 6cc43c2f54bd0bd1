// The Linux rules are the byte helpers of Paths.cpp.
#include "FileSystem.h"
#include "PathRules.h"

namespace morvane {
namespace {

class Posix final : public PathRules {
  public:
    std::string Join(std::string_view folder, std::string_view name) const override {
        return JoinPath(folder, name);
    }
    std::string_view FolderOf(std::string_view path) const override {
        // The qualified name is needed: a plain FolderOf would find this member and call itself
        // without end.
        return morvane::FolderOf(path);
    }
    std::string_view NameOf(std::string_view path) const override { return morvane::NameOf(path); }
    std::string StripTrailingSeparators(std::string_view path) const override {
        return StripTrailingSlashes(path);
    }
    std::string NormalizeFolder(std::string_view path) const override {
        return morvane::NormalizeFolder(path);
    }
    std::string DriveRoot(std::string_view volume) const override { return std::string(volume); }
    // Letter case counts, so "a" and "A" are two entries; assign can reuse the key's storage.
    void NameKeyInto(std::string_view name, std::string& key) const override { key.assign(name); }
    NameVerdict CheckNewName(std::string_view name) const override {
        // Reserved is never given, as these rules keep no names back.
        return IsPlainNewName(name) ? NameVerdict::Holds : NameVerdict::BadCharacter;
    }
    bool IsFullPath(std::string_view path) const override {
        // The empty test comes first because path[0] needs a byte to read.
        return !path.empty() && path[0] == '/';
    }
};

}  // namespace

const PathRules& PosixPathRules() {
    // Built once, on the first call, even when threads race to it.
    static const Posix rules;
    return rules;
}

}  // namespace morvane
