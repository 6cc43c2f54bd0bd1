// A small FAT volume for one test: an image made with mkfs.vfat, mounted with fusefat on
// a folder of the test's own, and taken away when the test ends. FUSE FAT offers neither
// the kernel's no-replace rename nor hard links, finds a name in any letter case, and
// refuses names FAT cannot hold. Where the machine cannot mount one (no /dev/fuse, no
// tools, no right to mount), the volume says why, for the test to skip.
#pragma once

#include <string>
#include <vector>

#include "TempDir.h"

namespace morvane::test {

// Runs a program with its arguments, its output thrown away; true when it exits 0.
bool RunQuietly(const std::vector<std::string>& command);

class FuseFatVolume {
  public:
    enum class Mode { ReadWrite, ReadOnly };

    // Makes the image in dir and mounts it on dir/volume.
    explicit FuseFatVolume(const TempDir& dir, Mode mode = Mode::ReadWrite);
    ~FuseFatVolume();
    FuseFatVolume(const FuseFatVolume&) = delete;
    FuseFatVolume& operator=(const FuseFatVolume&) = delete;

    // Why the volume could not be mounted; empty when it is.
    const std::string& WhyNot() const { return m_whyNot; }
    // The mount point.
    const std::string& Path() const { return m_mount; }
    // Mounts the volume again in another mode, keeping what it holds.
    bool Remount(Mode mode);

  private:
    bool Mount(Mode mode);

    std::string m_image;
    std::string m_mount;
    std::string m_whyNot;
    bool m_mounted = false;
};

}  // namespace morvane::test
