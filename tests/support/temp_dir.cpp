/*
 * Makes uniquely named folders and files under the system's temporary folder and deletes them in
 * the destructors. Constructors throw when nothing could be made, so a finished object has a path.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/files.h"

namespace kx::test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in the buffer itself, so `pattern` holds the real name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

TempFile::TempFile(const std::string& content) {
  std::string pattern = (fs::temp_directory_path() / "kx-test-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("cannot make a file like " + pattern);
  ::close(fd);
  path_ = pattern;
  WriteFile(path_, content);
}

TempFile::~TempFile() { std::remove(path_.c_str()); }

std::string TempFile::Read() const { return ReadFile(path_); }

void TempFile::Write(std::string_view bytes) const { WriteFile(path_, bytes); }

}  // namespace kx::test
