// A drive's VolumeName: the label whose link in the folder of labels leads
// to the drive's device, with the folder's escapes undone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/automation/drives.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

TEST(VolumeLabel, IsTheNameOfTheLinkThatLeadsToTheDevice) {
  kx::test::TempDir dir;
  fs::create_directories(dir / "dev" / "mapper");
  fs::create_directory(dir / "labels");
  for (const char* device : {"sda1", "sdb1", "dm-0"}) std::ofstream(dir / "dev" / device) << "";
  // A device reached through a link of its own, as /dev/mapper names are.
  fs::create_symlink(dir / "dev" / "dm-0", dir / "dev" / "mapper" / "home");
  fs::create_symlink("../dev/sda1", dir / "labels" / "My\\x20Disk");
  fs::create_symlink(dir / "dev" / "dm-0", dir / "labels" / "home\\x2fdata");
  fs::create_symlink(dir / "dev" / "gone", dir / "labels" / "broken");
  EXPECT_EQ(automation::VolumeLabel(dir / "dev" / "sda1", dir / "labels"), "My Disk");
  EXPECT_EQ(automation::VolumeLabel(dir / "dev" / "mapper" / "home", dir / "labels"), "home/data");
  EXPECT_EQ(automation::VolumeLabel(dir / "dev" / "sdb1", dir / "labels"), "");
  EXPECT_EQ(automation::VolumeLabel("overlay", dir / "labels"), "") << "a source that is no device";
  EXPECT_EQ(automation::VolumeLabel(dir / "dev" / "sda1", dir / "none"), "") << "a system without labels";
}

}  // namespace
}  // namespace kx
