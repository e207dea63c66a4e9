/*
 * Carries out copying, moving, deleting and renaming for the script objects. A copy or move first
 * has Destination turn the script's text into a full target path, then refuses a bad target while
 * the disk is still untouched, and only then starts the work. Failures leave through Fail and
 * FailWith, so a path is returned only on success.
 */
#include "platform/automation/file_operations.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/automation/automation_error.h"
#include "platform/automation/folder_tree.h"
#include "platform/automation/fso_paths.h"

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

// Where an item named `from` lands for the destination text `to`.
fs::path Destination(const fs::path& from, std::u16string_view to, bool intoExistingFolder) {
  // For "/a/x.txt", the text "/b/" gives "/b/x.txt" and needs the folder to exist. Plain "/b"
  // gives the same for a file when /b is a folder; folders pass false and keep "/b" itself, which
  // lets a copy merge into it.
  fs::path target = FolderPath(to);
  if (EndsWithSlash(to)) {
    if (!IsFolder(target)) Fail(err::kPathNotFound);
    return ItemPath(target / from.filename());
  }
  if (intoExistingFolder && IsFolder(target)) return ItemPath(target / from.filename());
  return ItemPath(target);
}

// lstat and the regular-file test leave links out, since deleting a link does not touch its
// target.
bool ReadOnly(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// A rename, or a copy and a removal where the two are on different file systems.
void Relocate(const fs::path& from, const fs::path& to, bool folder) {
  std::error_code error;
  fs::rename(from, to, error);
  // Success has the value 0 and returns here too; only a move across file systems goes on to the
  // copy.
  if (error.value() != EXDEV) {
    if (error) FailWith(error);
    return;
  }
  error.clear();
  if (folder) {
    CopyTree(from, to, false, error);
  } else {
    fs::copy_file(from, to, error);
  }
  if (error) {
    // A separate code for the cleanup, so that the script hears of the failed copy. The source is
    // still whole at this point.
    std::error_code ignored;
    folder ? RemoveTree(to, true, ignored) : static_cast<void>(fs::remove(to, ignored));
    FailWith(error);
  }
  folder ? RemoveTree(from, true, error) : static_cast<void>(fs::remove(from, error));
  if (error) FailWith(error);
}

}  // namespace

fs::path CopyFileTo(const fs::path& from, std::u16string_view toText, bool overwrite) {
  const fs::path to = Destination(from, toText, true);
  if (IsFolder(to)) Fail(err::kPermissionDenied);
  if (Exists(to) && !overwrite) Fail(err::kFileExists);
  if (to == ItemPath(from)) Fail(err::kPermissionDenied);  // a file cannot be copied onto itself
  NeedParent(to);
  std::error_code error;
  // Overwriting can be allowed without condition, as an unwanted overwrite was refused above.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) FailWith(error);
  return to;
}

fs::path MoveFileTo(const fs::path& from, std::u16string_view toText) {
  const fs::path to = Destination(from, toText, true);
  // rename would silently replace an existing file.
  if (Exists(to)) Fail(err::kFileExists);
  NeedParent(to);
  Relocate(from, to, false);
  return to;
}

fs::path CopyFolderTo(const fs::path& from, std::u16string_view toText, bool overwrite) {
  const fs::path to = Destination(from, toText, false);
  if (IsWithin(to, from)) Fail(err::kInvalidCall);
  if (Exists(to) && !IsFolder(to)) Fail(err::kFileExists);
  NeedParent(to);
  std::error_code error;
  CopyTree(from, to, overwrite, error);
  if (error) FailWith(error);
  return to;
}

fs::path MoveFolderTo(const fs::path& from, std::u16string_view toText) {
  const fs::path to = Destination(from, toText, false);
  if (Exists(to)) Fail(err::kFileExists);
  if (IsWithin(to, from)) Fail(err::kInvalidCall);
  NeedParent(to);
  Relocate(from, to, true);
  return to;
}

void DeleteFileAt(const fs::path& path, bool force) {
  if (!force && ReadOnly(path)) Fail(err::kPermissionDenied);
  std::error_code error;
  fs::remove(path, error);
  if (error) FailWith(error);
}

void DeleteFolderAt(const fs::path& path, bool force) {
  std::error_code error;
  RemoveTree(path, force, error);
  if (error) FailWith(error);
}

fs::path RenameItem(const fs::path& path, std::u16string_view name) {
  if (name.empty() || name.find(u'/') != std::u16string_view::npos || name == u"." || name == u"..")
    Fail(err::kBadFileName);
  const fs::path to = path.parent_path() / FilePath(name);
  // Must come before the Exists test, which would find the item itself.
  if (to == path) return path;
  if (Exists(to)) Fail(err::kFileExists);
  std::error_code error;
  fs::rename(path, to, error);
  if (error) FailWith(error);
  return to;
}

}  // namespace kx::automation
