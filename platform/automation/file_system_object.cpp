/*
 * Publishes the FileSystemObject to scripts as a set of named methods, which the constructor
 * defines group by group. The object keeps no state of its own: its handlers turn text arguments
 * into paths, check that the item is there where that matters, and pass the work on to the drives,
 * file items, file operations and text streams. Methods that answer with an object make a new one
 * on each call. A failed check leaves as a script error through Fail, while FileExists,
 * FolderExists and DriveExists answer False for a name that cannot be asked about.
 */
#include "platform/automation/file_system_object.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/automation/automation_messages.h"
#include "platform/automation/automation_object.h"
#include "platform/automation/drives.h"
#include "platform/automation/file_items.h"
#include "platform/automation/file_operations.h"
#include "platform/automation/fso_paths.h"
#include "platform/automation/text_stream.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

// GetSpecialFolder's numbers, and the folders that stand for them here.
constexpr std::int32_t kWindowsFolder = 0, kSystemFolder = 1, kTemporaryFolder = 2;
constexpr const char* kSystemRoot = "/usr";         // the installed system
constexpr const char* kSystemPrograms = "/usr/bin";  // its programs

Variant TextOf(std::u16string_view text) { return Variant(text); }
Variant Dispatch(ComPtr<IDispatch> object) { return Variant::FromDispatch(object.Get()); }

// Whether a name can be asked about at all: FileExists("") is False, not an error.
bool Askable(std::u16string_view text) { return !text.empty() && text.find(u'\0') == std::u16string_view::npos; }

std::u16string Text(const fs::path& path) { return Utf8ToWide(path.string()); }

class FileSystemObject final : public AutomationObject {
 public:
  FileSystemObject() {
    DefineNames();
    DefineDrives();
    DefineItems();
    DefineOperations();
    DefineStreams();
  }

 private:
  void DefineNames() {
    // A name that ends with "/" names a folder, never a file.
    Define(u"FileExists", [](const CallArgs& a) {
      const std::u16string name = a.Text(0);
      // Askable has to come first, so that FilePath is not given empty text or a null character. A
      // system call would end the name at the null and ask about a shorter one.
      return Variant::FromBoolean(Askable(name) && IsFile(FilePath(name)));
    });
    Define(u"FolderExists", [](const CallArgs& a) {
      const std::u16string name = a.Text(0);
      return Variant::FromBoolean(Askable(name) && IsFolder(FolderPath(name)));
    });
    // The handlers from here to BuildPath take text and give text; none of them checks that the
    // item exists.
    Define(u"GetFileName", [](const CallArgs& a) { return TextOf(FileName(a.Text(0))); });
    Define(u"GetBaseName", [](const CallArgs& a) { return TextOf(BaseName(a.Text(0))); });
    Define(u"GetExtensionName", [](const CallArgs& a) { return TextOf(Extension(a.Text(0))); });
    Define(u"GetParentFolderName", [](const CallArgs& a) { return TextOf(ParentName(a.Text(0))); });
    Define(u"BuildPath", [](const CallArgs& a) { return TextOf(BuildPath(a.Text(0), a.Text(1))); });
    Define(u"GetAbsolutePathName", [](const CallArgs& a) {
      const std::u16string given = a.Text(0);
      // An empty name stands for the current folder, so "." is resolved in its place.
      return TextOf(Text(ItemPath(given.empty() ? fs::path(".") : FilePath(given))));
    });
    Define(u"GetTempName", [](const CallArgs&) {
      static constexpr char16_t kHex[] = u"0123456789ABCDEF";
      std::random_device random;
      std::u16string name = Utf8ToWide(msg::kTempNamePrefix);
      // Five hex digits allow 16^5 = 1048576 names. The result is just a name: no file is created,
      // and none is looked for.
      for (int i = 0; i < 5; ++i) name += kHex[random() % 16];
      return TextOf(name + Utf8ToWide(msg::kTempNameSuffix));
    });
  }

  void DefineDrives() {
    Define(u"Drives", [](const CallArgs&) { return Dispatch(MakeDrives()); });
    // A drive is named by its mount folder; a relative name has none.
    Define(u"GetDriveName", [](const CallArgs& a) {
      const std::u16string name = a.Text(0);
      // The order matters, as front() is undefined on an empty string.
      if (!Askable(name) || name.front() != u'/') return TextOf(u"");
      // Goes by name alone, so the path need not exist: with /home mounted, "/home/docs/a.txt"
      // answers "/home".
      return TextOf(Utf8ToWide(MountOf(ItemPath(FolderPath(name))).folder));
    });
    Define(u"DriveExists", [](const CallArgs& a) {
      const std::u16string name = a.Text(0);
      // Asks for the mount point itself: with only /home mounted, "/home" is True and "/home/docs"
      // is False.
      return Variant::FromBoolean(Askable(name) && name.front() == u'/' && IsMountFolder(ItemPath(FolderPath(name))));
    });
    Define(u"GetDrive", [](const CallArgs& a) {
      const std::u16string name = a.Text(0);
      // Two different errors: an empty or relative name is an invalid call, while an absolute one
      // that is not a mount point is an unavailable device.
      if (!Askable(name) || name.front() != u'/') Fail(err::kInvalidCall);
      const fs::path folder = ItemPath(FolderPath(name));
      if (!IsMountFolder(folder)) Fail(err::kDeviceUnavailable);
      // The folder is a mount point, so the longest match that MountOf looks for is that very
      // mount.
      return Dispatch(MakeDrive(MountOf(folder)));
    });
  }

  void DefineItems() {
    Define(u"GetFile", [](const CallArgs& a) {
      const fs::path path = FilePath(a.Text(0));
      if (!IsFile(path)) Fail(err::kFileNotFound);
      // MakeFileItem needs an absolute, normalized path, because the object goes on using it for
      // as long as it lives.
      return Dispatch(MakeFileItem(ItemPath(path)));
    });
    // Files here carry no version resource: every existing file answers "".
    Define(u"GetFileVersion", [](const CallArgs& a) {
      if (!IsFile(FilePath(a.Text(0)))) Fail(err::kFileNotFound);
      return TextOf(u"");
    });
    Define(u"GetFolder", [](const CallArgs& a) {
      const fs::path path = FolderPath(a.Text(0));
      if (!IsFolder(path)) Fail(err::kPathNotFound);
      return Dispatch(MakeFolderItem(ItemPath(path)));
    });
    Define(u"GetSpecialFolder", [](const CallArgs& a) {
      fs::path folder;
      switch (a.At(0).ToInteger()) {
        case kWindowsFolder: folder = kSystemRoot; break;
        case kSystemFolder: folder = kSystemPrograms; break;
        case kTemporaryFolder: {
          std::error_code error;
          // On POSIX systems this takes the folder from the environment, TMPDIR first, and falls
          // back to /tmp.
          folder = fs::temp_directory_path(error);
          if (error) Fail(err::kPathNotFound);
          break;
        }
        default: Fail(err::kInvalidCall);
      }
      // Covers all three cases, so the script never gets a Folder object for a folder that is not
      // there.
      if (!IsFolder(folder)) Fail(err::kPathNotFound);
      return Dispatch(MakeFolderItem(ItemPath(folder)));
    });
    Define(u"CreateFolder", [](const CallArgs& a) {
      const fs::path path = FolderPath(a.Text(0));
      // create_directory reports no error for a folder that already exists, so without this test
      // the script would be handed the old one as if new.
      if (Exists(path)) Fail(err::kFileExists);
      // One level is created at a time: "/a/b/c" needs "/a/b" to be there.
      NeedParent(path);
      std::error_code error;
      fs::create_directory(path, error);
      if (error) FailWith(error);
      return Dispatch(MakeFolderItem(ItemPath(path)));
    });
  }

  void DefineOperations() {
    Define(u"DeleteFile", [](const CallArgs& a) {
      const fs::path path = FilePath(a.Text(0));
      if (!IsFile(path)) Fail(err::kFileNotFound);
      // Force is False unless given, so a read-only file is refused by default.
      DeleteFileAt(path, a.Bool(1, false));
      return Variant();
    });
    Define(u"DeleteFolder", [](const CallArgs& a) {
      const fs::path path = FolderPath(a.Text(0));
      if (!IsFolder(path)) Fail(err::kPathNotFound);
      DeleteFolderAt(path, a.Bool(1, false));
      return Variant();
    });
    Define(u"CopyFile", [](const CallArgs& a) {
      const fs::path from = FilePath(a.Text(0));
      const std::u16string to = a.Text(1);
      // The file operations take an existing source for granted, so each handler here checks it
      // first and picks the error for its kind.
      if (!IsFile(from)) Fail(err::kFileNotFound);
      CopyFileTo(from, to, a.Bool(2, true));
      return Variant();
    });
    Define(u"MoveFile", [](const CallArgs& a) {
      const fs::path from = FilePath(a.Text(0));
      const std::u16string to = a.Text(1);
      if (!IsFile(from)) Fail(err::kFileNotFound);
      // The new path is dropped. A File object made earlier for this item keeps the old path and
      // will report the file as not found.
      MoveFileTo(from, to);
      return Variant();
    });
    Define(u"CopyFolder", [](const CallArgs& a) {
      const fs::path from = FolderPath(a.Text(0));
      const std::u16string to = a.Text(1);
      if (!IsFolder(from)) Fail(err::kPathNotFound);
      // CopyFolderTo compares the source with a target that has been through ItemPath, so the
      // source goes through it too; otherwise a copy into itself could be missed.
      CopyFolderTo(ItemPath(from), to, a.Bool(2, true));
      return Variant();
    });
    Define(u"MoveFolder", [](const CallArgs& a) {
      const fs::path from = FolderPath(a.Text(0));
      const std::u16string to = a.Text(1);
      if (!IsFolder(from)) Fail(err::kPathNotFound);
      // Resolved for the same reason as in CopyFolder: the test for a move into itself compares
      // the two paths.
      MoveFolderTo(ItemPath(from), to);
      return Variant();
    });
  }

  void DefineStreams() {
    Define(u"OpenTextFile", [](const CallArgs& a) {
      const fs::path path = FilePath(a.Text(0));
      // A call with just a name uses mode 1 and format 0 and does not ask for a missing file to be
      // created.
      const StreamMode mode = ModeOf(a.Long(1, 1));
      const bool create = a.Bool(2, false);
      const StreamFormat format = FormatOf(a.Long(3, 0));
      return Dispatch(OpenTextFileAt(path, mode, create, format));
    });
    Define(u"CreateTextFile", [](const CallArgs& a) {
      const fs::path path = FilePath(a.Text(0));
      // The defaults, True and then False, are those of CreateTextFile on a Folder object; change
      // both together.
      return Dispatch(CreateTextFileAt(path, a.Bool(1, true), a.Bool(2, false)));
    });
  }
};

}  // namespace

ComPtr<IDispatch> MakeFileSystemObject() { return ComPtr<IDispatch>(new FileSystemObject()); }

}  // namespace kx::automation
