/*
 * Moves whole files through binary streams; a file that cannot be opened raises no exception from
 * the stream.
 */
#include "tests/support/files.h"

#include <fstream>
#include <iterator>

namespace kx::test {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  // A bare file name has no parent path, so there is no folder to make.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace kx::test
