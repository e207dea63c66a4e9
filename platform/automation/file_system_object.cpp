#include "platform/automation/file_system_object.h"

#include <random>
#include <system_error>

#include "platform/automation/automation_object.h"
#include "platform/automation/file_items.h"
#include "platform/automation/text_stream.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kForReading = 1, kForWriting = 2, kForAppending = 8;
constexpr std::int32_t kTemporaryFolder = 2;

fs::path PathOf(const std::u16string& text) {
  if (text.empty()) Fail(err::kInvalidCall);
  return fs::path(WideToUtf8(text));
}

Variant TextOf(std::u16string_view text) { return Variant(text); }

// The name without the separators that end it ("a/b/" is "a/b").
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

std::u16string_view ParentName(std::u16string_view path) {
  path = WithoutTrailingSlash(path);
  const auto slash = path.rfind(u'/');
  if (slash == std::u16string_view::npos || path == u"/") return {};
  return slash == 0 ? path.substr(0, 1) : WithoutTrailingSlash(path.substr(0, slash));
}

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

std::u16string BuildPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string out(folder);
  if (!out.empty() && out.back() != u'/' && !name.empty() && name.front() != u'/') out += u'/';
  if (!out.empty() && out.back() == u'/' && !name.empty() && name.front() == u'/') name.remove_prefix(1);
  return out + std::u16string(name);
}

bool IsFile(const fs::path& p) {
  std::error_code e;
  return fs::is_regular_file(p, e);
}
bool IsFolder(const fs::path& p) {
  std::error_code e;
  return fs::is_directory(p, e);
}

// The run-time error for a failed operation on an existing item.
[[noreturn]] void FailWith(const std::error_code& error) {
  if (error == std::errc::no_such_file_or_directory) Fail(err::kPathNotFound);
  if (error == std::errc::file_exists) Fail(err::kFileExists);
  Fail(err::kPermissionDenied);
}

// The folder a new item goes into must exist.
void NeedParent(const fs::path& path) {
  const fs::path parent = path.parent_path();
  if (!parent.empty() && !IsFolder(parent)) Fail(err::kPathNotFound);
}

Variant Stream(const fs::path& path, StreamMode mode) {
  ComPtr<IDispatch> stream = OpenTextStream(path, mode);
  return Variant::FromDispatch(stream.Get());
}

Variant Dispatch(ComPtr<IDispatch> object) { return Variant::FromDispatch(object.Get()); }

class FileSystemObject final : public AutomationObject {
 public:
  FileSystemObject() {
    DefineNames();
    DefineItems();
    DefineStreams();
  }

 private:
  void DefineNames() {
    Define(u"FileExists", [](const CallArgs& a) { return Variant::FromBoolean(IsFile(PathOf(a.Text(0)))); });
    Define(u"FolderExists", [](const CallArgs& a) { return Variant::FromBoolean(IsFolder(PathOf(a.Text(0)))); });
    Define(u"GetFileName", [](const CallArgs& a) { return TextOf(FileName(a.Text(0))); });
    Define(u"GetBaseName", [](const CallArgs& a) { return TextOf(BaseName(a.Text(0))); });
    Define(u"GetExtensionName", [](const CallArgs& a) { return TextOf(Extension(a.Text(0))); });
    Define(u"GetParentFolderName", [](const CallArgs& a) { return TextOf(ParentName(a.Text(0))); });
    Define(u"BuildPath", [](const CallArgs& a) { return TextOf(BuildPath(a.Text(0), a.Text(1))); });
    Define(u"GetAbsolutePathName", [](const CallArgs& a) {
      std::error_code error;
      const std::u16string given = a.Text(0);
      fs::path absolute = fs::absolute(given.empty() ? fs::path(".") : fs::path(WideToUtf8(given)), error);
      if (error) Fail(err::kPathNotFound);
      std::u16string text = Utf8ToWide(absolute.lexically_normal().string());
      return TextOf(WithoutTrailingSlash(text));
    });
    Define(u"GetTempName", [](const CallArgs&) {
      static constexpr char16_t kHex[] = u"0123456789ABCDEF";
      std::random_device random;
      std::u16string name = u"rad";
      for (int i = 0; i < 5; ++i) name += kHex[random() % 16];
      return TextOf(name + u".tmp");
    });
  }

  void DefineItems() {
    Define(u"GetFile", [](const CallArgs& a) {
      const fs::path path = PathOf(a.Text(0));
      if (!IsFile(path)) Fail(err::kFileNotFound);
      return Dispatch(MakeFileItem(fs::absolute(path).lexically_normal()));
    });
    Define(u"GetFolder", [](const CallArgs& a) {
      const fs::path path = PathOf(a.Text(0));
      if (!IsFolder(path)) Fail(err::kPathNotFound);
      return Dispatch(MakeFolderItem(fs::absolute(path).lexically_normal()));
    });
    // Only the temporary folder (2) has a counterpart here.
    Define(u"GetSpecialFolder", [](const CallArgs& a) {
      if (a.At(0).ToInteger() != kTemporaryFolder) Fail(err::kInvalidCall);
      std::error_code error;
      const fs::path temp = fs::temp_directory_path(error);
      if (error) Fail(err::kPathNotFound);
      return Dispatch(MakeFolderItem(temp));
    });
    Define(u"CreateFolder", [](const CallArgs& a) {
      const fs::path path = PathOf(a.Text(0));
      std::error_code error;
      if (fs::exists(path, error)) Fail(err::kFileExists);
      NeedParent(path);
      fs::create_directory(path, error);
      if (error) FailWith(error);
      return Dispatch(MakeFolderItem(fs::absolute(path).lexically_normal()));
    });
    Define(u"DeleteFile", [](const CallArgs& a) {
      const fs::path path = PathOf(a.Text(0));
      if (!IsFile(path)) Fail(err::kFileNotFound);
      std::error_code error;
      fs::remove(path, error);
      if (error) Fail(err::kPermissionDenied);
      return Variant();
    });
    Define(u"DeleteFolder", [](const CallArgs& a) {
      const fs::path path = PathOf(a.Text(0));
      if (!IsFolder(path)) Fail(err::kPathNotFound);
      std::error_code error;
      fs::remove_all(path, error);
      if (error) Fail(err::kPermissionDenied);
      return Variant();
    });
    Define(u"CopyFile", [](const CallArgs& a) {
      const fs::path from = PathOf(a.Text(0));
      const std::u16string toText = a.Text(1);
      const bool overwrite = a.Bool(2, true);
      if (!IsFile(from)) Fail(err::kFileNotFound);
      fs::path to = PathOf(toText);
      if (toText.back() == u'/' || IsFolder(to)) to /= from.filename();
      if (IsFile(to) && !overwrite) Fail(err::kFileExists);
      if (IsFolder(to)) Fail(err::kPermissionDenied);
      NeedParent(to);
      std::error_code error;
      fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
      if (error) FailWith(error);
      return Variant();
    });
    Define(u"MoveFile", [](const CallArgs& a) {
      const fs::path from = PathOf(a.Text(0));
      const std::u16string toText = a.Text(1);
      if (!IsFile(from)) Fail(err::kFileNotFound);
      fs::path to = PathOf(toText);
      if (toText.back() == u'/' || IsFolder(to)) to /= from.filename();
      std::error_code error;
      if (fs::exists(to, error)) Fail(err::kFileExists);
      NeedParent(to);
      fs::rename(from, to, error);
      if (error) FailWith(error);
      return Variant();
    });
  }

  void DefineStreams() {
    Define(u"OpenTextFile", [](const CallArgs& a) {
      const fs::path path = PathOf(a.Text(0));
      const std::int32_t mode = a.Long(1, kForReading);
      const bool create = a.Bool(2, false);
      if (mode != kForReading && mode != kForWriting && mode != kForAppending) Fail(err::kInvalidCall);
      if (IsFolder(path)) Fail(err::kPermissionDenied);
      if (!IsFile(path)) {
        if (mode == kForReading || !create) Fail(err::kFileNotFound);
        NeedParent(path);
      }
      return Stream(path, static_cast<StreamMode>(mode));
    });
    Define(u"CreateTextFile", [](const CallArgs& a) {
      const fs::path path = PathOf(a.Text(0));
      const bool overwrite = a.Bool(1, true);
      if (IsFolder(path)) Fail(err::kPermissionDenied);
      if (IsFile(path) && !overwrite) Fail(err::kFileExists);
      NeedParent(path);
      return Stream(path, StreamMode::kWriting);
    });
  }
};

}  // namespace

ComPtr<IDispatch> MakeFileSystemObject() { return ComPtr<IDispatch>(new FileSystemObject()); }

}  // namespace kx::automation
