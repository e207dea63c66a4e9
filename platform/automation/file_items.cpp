#include "platform/automation/file_items.h"

#include <chrono>
#include <map>
#include <system_error>

#include "platform/automation/automation_object.h"
#include "platform/automation/value_enum.h"
#include "platform/clock/clock.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

Variant PathText(const fs::path& path) { return Variant(std::u16string_view(Utf8ToWide(path.string()))); }

Variant ModifiedDate(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(path, error);
  if (error) Fail(err::kPermissionDenied);
  const auto system = std::chrono::file_clock::to_sys(written);
  return Variant::FromDate(LocalDateTime(std::chrono::system_clock::to_time_t(system)));
}

double FolderSize(const fs::path& path) {
  double total = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code sizeError;
    if (it->is_regular_file(sizeError)) total += static_cast<double>(it->file_size(sizeError));
  }
  return total;
}

// Items of one kind in a folder, by name, in name order.
class FolderItems final : public AutomationObject {
 public:
  FolderItems(const fs::path& folder, bool folders) {
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
      std::error_code kindError;
      const bool isFolder = it->is_directory(kindError);
      if (isFolder == folders && (folders || it->is_regular_file(kindError)))
        paths_.emplace(Utf8ToWide(it->path().filename().string()), it->path());
    }
    if (error) Fail(err::kPermissionDenied);
    folders_ = folders;
    Define(u"Count", [this](const CallArgs&) { return Variant::FromInteger(static_cast<std::int32_t>(paths_.size())); });
    Define(u"Item", [this](const CallArgs& a) { return Named(a.Text(0)); });
    SetDefault(u"Item");
    Define(u"_NewEnum", [this, folders](const CallArgs&) {
      std::vector<Variant> items;
      for (const auto& [name, path] : paths_) items.push_back(Item(path, folders));
      return MakeValueEnum(std::move(items));
    });
  }

 public:
  Variant Named(const std::u16string& name) const {
    auto found = paths_.find(name);
    if (found == paths_.end()) Fail(folders_ ? err::kPathNotFound : err::kFileNotFound);
    return Item(found->second, folders_);
  }

 private:
  static Variant Item(const fs::path& path, bool folder) {
    ComPtr<IDispatch> item = folder ? MakeFolderItem(path) : MakeFileItem(path);
    return Variant::FromDispatch(item.Get());
  }
  std::map<std::u16string, fs::path> paths_;
  bool folders_ = false;
};

class FileItem final : public AutomationObject {
 public:
  FileItem(const fs::path& path, bool folder) : path_(path) {
    Define(u"Name", [this](const CallArgs&) { return PathText(path_.filename()); });
    Define(u"Path", [this](const CallArgs&) { return PathText(path_); });
    Define(u"ParentFolder", [this](const CallArgs&) {
      ComPtr<IDispatch> parent = MakeFolderItem(path_.parent_path());
      return Variant::FromDispatch(parent.Get());
    });
    Define(u"DateLastModified", [this](const CallArgs&) { return ModifiedDate(path_); });
    SetDefault(u"Path");
    if (folder) {
      Define(u"Size", [this](const CallArgs&) { return Variant::FromDouble(FolderSize(path_)); });
      Define(u"Files", [this](const CallArgs& a) { return Items(false, a); });
      Define(u"SubFolders", [this](const CallArgs& a) { return Items(true, a); });
      Define(u"IsRootFolder", [this](const CallArgs&) { return Variant::FromBoolean(path_ == path_.root_path()); });
    } else {
      Define(u"Size", [this](const CallArgs&) {
        std::error_code error;
        const auto size = fs::file_size(path_, error);
        if (error) Fail(err::kFileNotFound);
        return Variant::FromDouble(static_cast<double>(size));
      });
    }
  }

 private:
  // The collection; with an argument (folder.Files("a.txt")), its item of that name.
  Variant Items(bool folders, const CallArgs& a) const {
    ComPtr<FolderItems> items(new FolderItems(path_, folders));
    if (a.Count() > 0) return items->Named(a.Text(0));
    return Variant::FromDispatch(items.Get());
  }
  fs::path path_;
};

}  // namespace

ComPtr<IDispatch> MakeFileItem(const fs::path& path) { return ComPtr<IDispatch>(new FileItem(path, false)); }
ComPtr<IDispatch> MakeFolderItem(const fs::path& path) { return ComPtr<IDispatch>(new FileItem(path, true)); }

}  // namespace kx::automation
