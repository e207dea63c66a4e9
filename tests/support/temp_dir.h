// A fresh folder and a file in the temporary folder ($TMPDIR or /tmp), each
// removed with the object that made it. Names are unique per process and
// call, so tests may run in parallel.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kx::test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "kx-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder with a trailing '/', as the host reports plug-in folders.
  std::string Slashed() const { return path_.string() + "/"; }
  // A path inside the folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

class TempFile {
 public:
  explicit TempFile(const std::string& content = {});
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }
  std::string Read() const;
  void Write(std::string_view bytes) const;

 private:
  std::string path_;
};

}  // namespace kx::test
