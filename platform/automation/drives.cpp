/*
 * Reads the kernel's mount table and answers questions about it: which mount holds a path, whether
 * a folder is a mount point, which label a device bears. Two script objects sit on top. Drives
 * takes a filtered copy of the table when it is built and makes a new Drive from it for each
 * lookup or enumeration; Drive keeps its own Mount and calls statvfs whenever a size or state is
 * read. The free functions read the table anew on each call, so they can see a mount that an older
 * Drives does not.
 */
#include "platform/automation/drives.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <fstream>
#include <sstream>

#include "platform/automation/automation_object.h"
#include "platform/automation/file_items.h"
#include "platform/automation/fso_paths.h"
#include "platform/automation/value_enum.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

// The kinds of drive scripts test DriveType against.
enum DriveType : std::int32_t { kUnknown = 0, kRemovable = 1, kFixed = 2, kNetwork = 3, kCdRom = 4, kRamDisk = 5 };

// Compared whole with the type field of the mount table, so each variant needs its own entry:
// "nfs" does not cover "nfs4".
constexpr std::array<std::string_view, 14> kNetworkTypes{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs",
                                                         "9p", "ceph", "glusterfs", "afs", "fuse.davfs2", "davfs",
                                                         "fuse.rclone"};
// Mounts of these types stay out of Drives wherever they are mounted. tmpfs is not among them, so
// one on /tmp is listed, as a RAM disk.
constexpr std::array<std::string_view, 21> kPseudoTypes{
    "proc", "sysfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs", "tracefs", "pstore", "bpf", "mqueue",
    "hugetlbfs", "configfs", "fusectl", "binfmt_misc", "autofs", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs",
    "devtmpfs"};

bool Among(std::string_view value, auto const& list) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Matches whole path components: "/media" holds "/media/stick" but not "/mediaplayer". With "/" as
// `top` it does not match "/home", which is why MountOf tests for the root separately.
bool Under(std::string_view folder, std::string_view top) {
  return folder == top || (folder.starts_with(top) && folder.size() > top.size() && folder[top.size()] == '/');
}

// The mount table escapes space, tab, newline and backslash as \ooo.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The length test keeps the three digits inside the string; a backslash without three octal
    // digits after it is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1, field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      // Together with the loop's own step this passes the whole escape, so a decoded backslash
      // never starts another one.
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

constexpr const char* kLabelFolder = "/dev/disk/by-label";

// The names of the label folder escape what a file name cannot hold as \xHH.
std::string UnescapedLabel(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // isxdigit is undefined for negative values, which the bytes of UTF-8 text can be where char
    // is signed.
    const auto hex = [&name](std::size_t at) { return std::isxdigit(static_cast<unsigned char>(name[at])) != 0; };
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex(i + 2) && hex(i + 3)) {
      out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// The type is tested first, then /run is settled by itself: "/run/media/stick" is kept,
// "/run/user/1000" is not.
bool HoldsFiles(const Mount& m) {
  if (Among(m.type, kPseudoTypes)) return false;
  if (Under(m.folder, "/run")) return Under(m.folder, "/run/media");
  return !Under(m.folder, "/proc") && !Under(m.folder, "/sys") && !Under(m.folder, "/dev") && !Under(m.folder, "/snap");
}

std::int32_t TypeOf(const Mount& m) {
  if (Among(m.type, kNetworkTypes)) return kNetwork;
  if (m.type == "iso9660" || m.type == "udf") return kCdRom;
  if (m.type == "tmpfs" || m.type == "ramfs") return kRamDisk;
  if (Under(m.folder, "/media") || Under(m.folder, "/run/media")) return kRemovable;
  return kFixed;
}

Variant Text(const std::string& utf8) { return Variant(std::u16string_view(Utf8ToWide(utf8))); }

class Drive final : public AutomationObject {
 public:
  explicit Drive(Mount mount) : mount_(std::move(mount)) {
    Define(u"Path", [this](const CallArgs&) { return Text(mount_.folder); });
    SetDefault(u"Path");
    Define(u"DriveLetter", [](const CallArgs&) { return Variant(std::u16string_view()); });
    Define(u"DriveType", [this](const CallArgs&) { return Variant::FromInteger(TypeOf(mount_)); });
    Define(u"FileSystem", [this](const CallArgs&) { return Text(mount_.type); });
    Define(u"ShareName", [this](const CallArgs&) {
      return Text(TypeOf(mount_) == kNetwork ? mount_.source : std::string());
    });
    Define(u"VolumeName", [this](const CallArgs&) { return Text(VolumeLabel(mount_.source, kLabelFolder)); });
    // Answers False where the size properties raise an error, so a script can ask this first.
    Define(u"IsReady", [this](const CallArgs&) {
      struct statvfs st {};
      return Variant::FromBoolean(::statvfs(mount_.folder.c_str(), &st) == 0);
    });
    Define(u"TotalSize", [this](const CallArgs&) { return Bytes(&Stats::total); });
    Define(u"FreeSpace", [this](const CallArgs&) { return Bytes(&Stats::free); });
    Define(u"AvailableSpace", [this](const CallArgs&) { return Bytes(&Stats::available); });
    Define(u"SerialNumber", [this](const CallArgs&) {
      // Keeps the low 32 bits of the id and reads them as signed: 0xFFFFFFFF becomes -1.
      return Variant::FromInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(Read().fsid)));
    });
    Define(u"RootFolder", [this](const CallArgs&) {
      ComPtr<IDispatch> root = MakeFolderItem(fs::path(mount_.folder));
      return Variant::FromDispatch(root.Get());
    });
  }

 private:
  // Doubles, because byte counts soon pass what a 32-bit integer holds; they stay exact up to
  // 2^53.
  struct Stats {
    double total, free, available;
    unsigned long fsid;
  };
  // A drive that cannot be asked is not ready: error 71 as for an empty drive.
  Stats Read() const {
    struct statvfs st {};
    if (::statvfs(mount_.folder.c_str(), &st) != 0) Fail(err::kDiskNotReady);
    // The block counts are in units of f_frsize, not f_bsize: 1000 blocks of 4096 make 4096000
    // bytes.
    const double unit = static_cast<double>(st.f_frsize);
    // The order must follow the fields of Stats. f_bfree also counts blocks reserved for
    // privileged processes, f_bavail leaves them out.
    return {static_cast<double>(st.f_blocks) * unit, static_cast<double>(st.f_bfree) * unit,
            static_cast<double>(st.f_bavail) * unit, st.f_fsid};
  }
  Variant Bytes(double Stats::*which) const { return Variant::FromDouble(Read().*which); }

  Mount mount_;
};

class Drives final : public AutomationObject {
 public:
  Drives() {
    // Count, Item and the enumeration share this one copy and so agree with each other, even if
    // something is mounted meanwhile.
    for (const Mount& m : Mounts())
      if (HoldsFiles(m)) mounts_.push_back(m);
    Define(u"Count", [this](const CallArgs&) { return Variant::FromInteger(static_cast<std::int32_t>(mounts_.size())); });
    Define(u"Item", [this](const CallArgs& a) {
      // The folder must be the mount point itself: with only "/home" mounted, "/home/docs" is not
      // found.
      const std::string folder = ItemPath(FolderPath(a.Text(0))).string();
      for (const Mount& m : mounts_)
        if (m.folder == folder) return Variant::FromDispatch(MakeDrive(m).Get());
      Fail(err::kDeviceUnavailable);
    });
    SetDefault(u"Item");
    Define(u"_NewEnum", [this](const CallArgs&) {
      std::vector<Variant> drives;
      for (const Mount& m : mounts_) drives.push_back(Variant::FromDispatch(MakeDrive(m).Get()));
      return MakeValueEnum(std::move(drives));
    });
  }

 private:
  std::vector<Mount> mounts_;
};

}  // namespace

std::vector<Mount> Mounts() {
  std::vector<Mount> mounts;
  std::ifstream table("/proc/self/mounts");
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    Mount m;
    // Splitting at white space has to come before unescaping, or a folder with a space in its name
    // would fall into two fields. A line with fewer than three fields is skipped.
    if (!(fields >> m.source >> m.folder >> m.type)) continue;
    m.source = Unescaped(m.source);
    m.folder = Unescaped(m.folder);
    // A later mount on the same folder hides the earlier one.
    std::erase_if(mounts, [&m](const Mount& seen) { return seen.folder == m.folder; });
    mounts.push_back(std::move(m));
  }
  // Guarantees a "/" entry even when the table could not be opened.
  if (std::none_of(mounts.begin(), mounts.end(), [](const Mount& m) { return m.folder == "/"; }))
    mounts.insert(mounts.begin(), Mount{"", "/", ""});
  std::sort(mounts.begin(), mounts.end(), [](const Mount& a, const Mount& b) { return a.folder < b.folder; });
  return mounts;
}

Mount MountOf(const fs::path& path) {
  const std::string text = path.string();
  Mount best{"", "/", ""};
  // The longest matching folder wins: "/home/docs/a.txt" gives "/home" rather than "/". The >=
  // lets the real root entry replace the initial one of equal length.
  for (Mount& m : Mounts())
    if ((m.folder == "/" || Under(text, m.folder)) && m.folder.size() >= best.folder.size()) best = std::move(m);
  return best;
}

std::string VolumeLabel(const fs::path& source, const fs::path& labels) {
  std::error_code error;
  // Both sides are resolved to the real device, so a source that is itself a link still matches. A
  // source that leads to no existing path has no label.
  const fs::path device = fs::canonical(source, error);
  if (error) return {};
  for (auto it = fs::directory_iterator(labels, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code linkError;
    // A dangling link sets linkError and is passed over without ending the search.
    if (fs::canonical(it->path(), linkError) == device && !linkError) return UnescapedLabel(it->path().filename().string());
  }
  return {};
}

// Looks at the unfiltered table, so "/proc" counts as a mount folder although Drives does not list
// it.
bool IsMountFolder(const fs::path& folder) {
  const std::string text = folder.string();
  const std::vector<Mount> mounts = Mounts();
  return std::any_of(mounts.begin(), mounts.end(), [&text](const Mount& m) { return m.folder == text; });
}

ComPtr<IDispatch> MakeDrive(const Mount& mount) { return ComPtr<IDispatch>(new Drive(mount)); }
ComPtr<IDispatch> MakeDrives() { return ComPtr<IDispatch>(new Drives()); }

}  // namespace kx::automation
