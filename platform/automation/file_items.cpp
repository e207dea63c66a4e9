/*
 * Backs the File and Folder script objects with one class, told apart by a flag, and the Files and
 * SubFolders collections with another. A FileItem holds just a path; sizes, dates and attributes
 * are read from the file system on each request, and going through Existing() turns an item that
 * is gone into a script error. Changes on disk are left to the file operations, and the path that
 * a move or rename returns is stored, so the object follows its item. FolderItems reads its folder
 * once, when built, and makes new items from that list.
 */
#include "platform/automation/file_items.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>

#include "platform/automation/automation_messages.h"
#include "platform/automation/automation_object.h"
#include "platform/automation/drives.h"
#include "platform/automation/file_operations.h"
#include "platform/automation/folder_tree.h"
#include "platform/automation/fso_paths.h"
#include "platform/automation/text_stream.h"
#include "platform/automation/value_enum.h"
#include "platform/clock/clock.h"
#include "platform/text/codepage.h"
#include "platform/text/widecase.h"

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

// The attribute bits scripts test (f.Attributes And 1).
enum Attribute : std::int32_t {
  kReadOnly = 1, kHidden = 2, kDirectory = 16, kArchive = 32, kAlias = 1024,
};

Variant Dispatch(ComPtr<IDispatch> object) { return Variant::FromDispatch(object.Get()); }

Variant DateOf(std::time_t seconds) { return Variant::FromDate(LocalDateTime(seconds)); }

// Items of one kind in a folder, by name, in name order.
class FolderItems final : public AutomationObject {
 public:
  FolderItems(const fs::path& folder, bool folders) : folders_(folders) {
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
      std::error_code kindError;
      // Both tests follow links, so a link to a folder is listed as a folder. Sockets, devices and
      // entries whose kind cannot be read belong to neither collection.
      const bool isFolder = it->is_directory(kindError);
      if (isFolder == folders && (folders || it->is_regular_file(kindError)))
        paths_.emplace(Utf8ToWide(it->path().filename().string()), it->path());
    }
    // The loop also stops on an error, so this tells a full listing from one cut short; a partial
    // list never reaches the script.
    if (error) FailWith(error);
    Define(u"Count", [this](const CallArgs&) { return Variant::FromInteger(static_cast<std::int32_t>(paths_.size())); });
    Define(u"Item", [this](const CallArgs& a) { return Named(a.Text(0)); });
    SetDefault(u"Item");
    Define(u"_NewEnum", [this](const CallArgs&) {
      std::vector<Variant> items;
      for (const auto& [name, path] : paths_) items.push_back(Item(path));
      return MakeValueEnum(std::move(items));
    });
  }

  // The name must match exactly, case included: "A.TXT" does not find "a.txt".
  Variant Named(const std::u16string& name) const {
    auto found = paths_.find(name);
    if (found == paths_.end()) Fail(folders_ ? err::kPathNotFound : err::kFileNotFound);
    return Item(found->second);
  }

 private:
  Variant Item(const fs::path& path) const { return Dispatch(folders_ ? MakeFolderItem(path) : MakeFileItem(path)); }

  // Sorted by UTF-16 code unit, so "B" comes before "a".
  std::map<std::u16string, fs::path> paths_;
  bool folders_;
};

class FileItem final : public AutomationObject {
 public:
  // The flag has to be set before the Define steps, because DefineActions reads it at once to
  // decide whether the object gets OpenAsTextStream.
  FileItem(const fs::path& path, bool folder) : path_(path), folder_(folder) {
    DefineNames();
    DefineState();
    DefineActions();
    if (folder_) DefineFolder();
  }

 private:
  void DefineNames() {
    // Reading the name does not touch the disk. Assigning renames the item; if that fails, the
    // error leaves before path_ is changed.
    Define(
        u"Name", [this](const CallArgs&) { return PathText(path_.filename()); },
        [this](const CallArgs& a) { path_ = RenameItem(Existing(), a.Assigned().ToOleStr()); });
    Define(u"Path", [this](const CallArgs&) { return PathText(path_); });
    SetDefault(u"Path");
    // There are no short names here: they are the names themselves.
    Define(u"ShortName", [this](const CallArgs&) { return PathText(path_.filename()); });
    Define(u"ShortPath", [this](const CallArgs&) { return PathText(path_); });
    Define(u"ParentFolder", [this](const CallArgs&) {
      if (path_ == path_.root_path()) return Dispatch(ComPtr<IDispatch>());  // the root has none: Nothing
      return Dispatch(MakeFolderItem(path_.parent_path()));
    });
    // The mount is looked up on each read, so the answer is right after a move to another file
    // system.
    Define(u"Drive", [this](const CallArgs&) { return Dispatch(MakeDrive(MountOf(path_))); });
    Define(u"Type", [this](const CallArgs&) {
      if (folder_) return Variant(std::u16string_view(Utf8ToWide(msg::kFolderType)));
      const std::u16string extension(Extension(Utf8ToWide(path_.filename().string())));
      // "notes.txt" gives "TXT" followed by the message text; a name without an extension gets the
      // general file type.
      const std::u16string type = extension.empty() ? Utf8ToWide(msg::kFileType)
                                                    : WideUpperCase(extension) + Utf8ToWide(msg::kExtensionFileType);
      return Variant(std::u16string_view(type));
    });
  }

  void DefineState() {
    Define(u"Size", [this](const CallArgs&) {
      // A folder's size comes from a walk through its tree on each read, so it can be slow for a
      // large one.
      if (folder_) {
        std::error_code error;
        const std::uintmax_t size = TreeSize(Existing(), error);
        if (error) FailWith(error);
        return Variant::FromDouble(static_cast<double>(size));
      }
      return Variant::FromDouble(static_cast<double>(Stat().st_size));
    });
    Define(u"DateLastModified", [this](const CallArgs&) { return DateOf(Stat().st_mtim.tv_sec); });
    Define(u"DateLastAccessed", [this](const CallArgs&) { return DateOf(Stat().st_atim.tv_sec); });
    Define(u"DateCreated", [this](const CallArgs&) { return DateOf(CreationTime()); });
    Define(
        u"Attributes", [this](const CallArgs&) { return Variant::FromInteger(Attributes()); },
        [this](const CallArgs& a) { SetReadOnly((a.Assigned().ToInteger() & kReadOnly) != 0); });
  }

  void DefineActions() {
    Define(u"Copy", [this](const CallArgs& a) {
      const std::u16string to = a.Text(0);
      const bool overwrite = a.Bool(1, true);
      // path_ stays on the original; the path of the copy is dropped.
      folder_ ? CopyFolderTo(Existing(), to, overwrite) : CopyFileTo(Existing(), to, overwrite);
      return Variant();
    });
    Define(u"Move", [this](const CallArgs& a) {
      const std::u16string to = a.Text(0);
      // The new path is stored only when the move has succeeded, since a failure leaves before the
      // assignment.
      path_ = folder_ ? MoveFolderTo(Existing(), to) : MoveFileTo(Existing(), to);
      return Variant();
    });
    Define(u"Delete", [this](const CallArgs& a) {
      const bool force = a.Bool(0, false);
      // The object outlives its item: path_ is kept, and later uses that need the item fail in
      // Existing().
      folder_ ? DeleteFolderAt(Existing(), force) : DeleteFileAt(Existing(), force);
      return Variant();
    });
    if (folder_) return;
    Define(u"OpenAsTextStream", [this](const CallArgs& a) {
      // Without arguments the mode is 1 and the format 0, the same defaults as OpenTextFile of the
      // FileSystemObject; keep the two in step.
      const StreamMode mode = ModeOf(a.Long(0, 1));
      const StreamFormat format = FormatOf(a.Long(1, 0));
      return Dispatch(OpenTextFileAt(Existing(), mode, false, format));
    });
  }

  void DefineFolder() {
    Define(u"Files", [this](const CallArgs& a) { return Items(false, a); });
    Define(u"SubFolders", [this](const CallArgs& a) { return Items(true, a); });
    // True for "/" alone, not for the root of another mounted drive.
    Define(u"IsRootFolder", [this](const CallArgs&) { return Variant::FromBoolean(path_ == path_.root_path()); });
    Define(u"CreateTextFile", [this](const CallArgs& a) {
      const fs::path name = Existing() / FilePath(a.Text(0));
      return Dispatch(CreateTextFileAt(name, a.Bool(1, true), a.Bool(2, false)));
    });
  }

  // The item's path while it is there: 53 for a file gone, 76 for a folder.
  const fs::path& Existing() const {
    if (folder_ ? !IsFolder(path_) : !IsFile(path_)) Fail(folder_ ? err::kPathNotFound : err::kFileNotFound);
    // This refers to path_ itself. Assigning an operation's result to path_ still works, because
    // the operations return a new path by value.
    return path_;
  }

  struct stat Stat() const {
    struct stat st {};
    // stat follows links, so a link reports the size, dates and permissions of its target.
    if (::stat(Existing().c_str(), &st) != 0) FailWith(std::error_code(errno, std::generic_category()));
    return st;
  }

  // Its birth time where the file system keeps one, else the earliest time known.
  std::time_t CreationTime() const {
    struct statx st {};
    if (::statx(AT_FDCWD, Existing().c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_CTIME, &st) != 0)
      FailWith(std::error_code(errno, std::generic_category()));
    // The kernel sets this bit only where it filled in the birth time; without the test a missing
    // one could pass for a real date.
    if (st.stx_mask & STATX_BTIME) return static_cast<std::time_t>(st.stx_btime.tv_sec);
    // Either can be the older: a file given an old modification time of 100 and last changed at
    // 250 answers 100.
    return static_cast<std::time_t>(std::min(st.stx_mtime.tv_sec, st.stx_ctime.tv_sec));
  }

  // The bits add up: a read-only file named ".notes" gives 32 + 1 + 2 = 35, a link to a writable
  // folder 16 + 1024 = 1040.
  std::int32_t Attributes() const {
    const struct stat st = Stat();
    std::int32_t bits = folder_ ? kDirectory : kArchive;
    if ((st.st_mode & S_IWUSR) == 0) bits |= kReadOnly;
    if (path_.filename().string().starts_with('.')) bits |= kHidden;
    struct stat link {};
    // lstat looks at the link itself, which Stat() has already followed.
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) bits |= kAlias;
    return bits;
  }

  // Read-only takes the write permission from everyone; clearing it gives it back to the owner.
  void SetReadOnly(bool readOnly) {
    // The mask drops the file type bits and keeps the set-id and sticky bits. 0664 becomes 0444
    // when made read-only and 0644 when cleared, so the group's write permission does not return.
    const mode_t mode = Stat().st_mode & 07777;
    const mode_t wanted = readOnly ? mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    // With nothing to change chmod is not called, so a user who does not own the file gets no
    // error for assigning its present state.
    if (wanted != mode && ::chmod(path_.c_str(), wanted) != 0) FailWith(std::error_code(errno, std::generic_category()));
  }

  // The collection; with an argument (folder.Files("a.txt")), its item of that name.
  Variant Items(bool folders, const CallArgs& a) const {
    // The whole folder is read even when a single name is asked for.
    ComPtr<FolderItems> items(new FolderItems(Existing(), folders));
    if (a.Count() > 0) return items->Named(a.Text(0));
    return Variant::FromDispatch(items.Get());
  }

  fs::path path_;
  bool folder_;
};

}  // namespace

ComPtr<IDispatch> MakeFileItem(const fs::path& path) { return ComPtr<IDispatch>(new FileItem(path, false)); }
ComPtr<IDispatch> MakeFolderItem(const fs::path& path) { return ComPtr<IDispatch>(new FileItem(path, true)); }

}  // namespace kx::automation
