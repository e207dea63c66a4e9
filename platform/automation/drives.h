// The drives of the FileSystemObject. A drive here is a mounted file
// system, named by the folder it is mounted on: "/" always, "/home" or
// "/media/stick" where the system has them. The Drives collection lists
// the ones that hold files (not /proc, /sys, /dev or /run, apart from the
// removable media under /run/media).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx::automation {

struct Mount {
  std::string source;  // the device or share
  std::string folder;  // where it is mounted
  std::string type;    // "ext4", "nfs", ...
};

// Every file system mounted now, the one visible at each folder.
std::vector<Mount> Mounts();
// The mount that holds the absolute, normalized `path`, found by name
// alone: the path need not exist, and links in it are not followed.
Mount MountOf(const std::filesystem::path& path);
// Whether `folder` (absolute, normalized) is a mount point.
bool IsMountFolder(const std::filesystem::path& folder);

// The label of the file system on the device `source`, as the folder of
// labels names it (the system's is /dev/disk/by-label, whose links are
// named by label and lead to the device); "" for a device without one.
std::string VolumeLabel(const std::filesystem::path& source, const std::filesystem::path& labels);

// The Drive object of `mount` and the Drives collection.
ComPtr<IDispatch> MakeDrive(const Mount& mount);
ComPtr<IDispatch> MakeDrives();

}  // namespace kx::automation
