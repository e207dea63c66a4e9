/*
 * Turns script text into file-system paths, takes names apart and maps system errors to run-time
 * errors. The text functions return views into the caller's string, so that string must outlive
 * the result; BuildPath alone makes a new one. FileName, ParentName and the functions built on
 * them drop trailing slashes first, so "a/b/" and "a/b" give the same parts. The disk tests
 * swallow errors and answer false, while FailWith and NeedParent raise.
 */
#include "platform/automation/fso_paths.h"

#include <cerrno>

#include "platform/automation/automation_error.h"
#include "platform/text/codepage.h"

namespace kx::automation {

namespace fs = std::filesystem;

fs::path FilePath(std::u16string_view text) {
  if (text.empty()) Fail(err::kInvalidCall);
  if (text.find(u'\0') != std::u16string_view::npos) Fail(err::kBadFileName);
  return fs::path(WideToUtf8(text));
}

fs::path FolderPath(std::u16string_view text) { return FilePath(WithoutTrailingSlash(text)); }

bool EndsWithSlash(std::u16string_view text) { return !text.empty() && text.back() == u'/'; }

// Resolves "." and ".." by text alone, without following links: "/a/b/../c/" becomes "/a/c/" and
// then "/a/c". The root has no relative part and so keeps its slash.
fs::path ItemPath(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) FailWith(error);
  absolute = absolute.lexically_normal();
  if (absolute.has_relative_path() && !absolute.has_filename()) absolute = absolute.parent_path();
  return absolute;
}

Variant PathText(const fs::path& path) { return Variant(std::u16string_view(Utf8ToWide(path.string()))); }

// Stops at one character, so "/" and "///" both end as "/".
std::u16string_view WithoutTrailingSlash(std::u16string_view path) {
  while (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
  return path;
}

std::u16string_view FileName(std::u16string_view path) {
  path = WithoutTrailingSlash(path);
  if (path == u"/") return {};
  const auto slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// "/a" gives "/", "a//b" gives "a", and a bare name or the root gives an empty text.
std::u16string_view ParentName(std::u16string_view path) {
  path = WithoutTrailingSlash(path);
  const auto slash = path.rfind(u'/');
  if (slash == std::u16string_view::npos || path == u"/") return {};
  return slash == 0 ? path.substr(0, 1) : WithoutTrailingSlash(path.substr(0, slash));
}

// Counts from the last dot of the last part: "x.d/a.tar.gz" gives "gz" and leaves "a.tar" to
// BaseName. For ".profile" the extension is "profile" and the base name is empty.
std::u16string_view Extension(std::u16string_view path) {
  const std::u16string_view name = FileName(path);
  const auto dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
}

std::u16string_view BaseName(std::u16string_view path) {
  const std::u16string_view name = FileName(path);
  const auto dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? name : name.substr(0, dot);
}

// Puts one slash at the joint for "a" and "b", "a/" and "b", or "a/" and "/b". An empty folder or
// name adds no slash.
std::u16string BuildPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string out(folder);
  if (!out.empty() && out.back() != u'/' && !name.empty() && name.front() != u'/') out += u'/';
  if (!out.empty() && out.back() == u'/' && !name.empty() && name.front() == u'/') name.remove_prefix(1);
  return out + std::u16string(name);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Looks at the link itself, so a link whose target is gone still exists here, though IsFile and
// IsFolder deny it.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::int32_t ErrorNumberOf(const std::error_code& error) {
  // Values of other categories are not errno numbers and must not reach the switch.
  if (error.category() != std::generic_category() && error.category() != std::system_category())
    return err::kPermissionDenied;
  switch (error.value()) {
    case ENOENT: case ENOTDIR: case ENAMETOOLONG: case ELOOP: return err::kPathNotFound;
    case EEXIST: case ENOTEMPTY: return err::kFileExists;
    case ENOSPC: case EDQUOT: return err::kDiskFull;
    case EMFILE: case ENFILE: return err::kTooManyFiles;
    case EIO: return err::kDeviceIO;
    case ENOMEM: return err::kOutOfMemory;
    default: return err::kPermissionDenied;
  }
}

void FailWith(const std::error_code& error) { Fail(ErrorNumberOf(error)); }

// A bare name has an empty parent, meaning the current folder, and passes.
void NeedParent(const fs::path& path) {
  const fs::path parent = path.parent_path();
  if (!parent.empty() && !IsFolder(parent)) Fail(err::kPathNotFound);
}

}  // namespace kx::automation
