/*
 * Helps tests that are driven by files: lists the files to run, takes the expected output and
 * error from marked lines in a file's text, and makes test names from file names.
 */
#include "tests/support/golden_files.h"

#include <algorithm>
#include <cctype>

namespace kx::test {

std::vector<std::string> FilesWithExtension(const std::filesystem::path& dir, std::string_view extension) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so sorting keeps the test order the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

GoldenExpectations ReadExpectations(std::string_view text, std::string_view mark) {
  const std::string expect = std::string(mark) + "expect: ";
  const std::string expectError = std::string(mark) + "expect error: ";
  GoldenExpectations out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto at = line.find(expect); at != std::string_view::npos) out.lines.emplace_back(line.substr(at + expect.size()));
    // Output lines add up, but a later error line replaces an earlier one.
    if (auto at = line.find(expectError); at != std::string_view::npos) out.error = line.substr(at + expectError.size());
    begin = end + 1;
  }
  return out;
}

std::string GoldenTestName(const std::string& fileName) {
  std::string name = std::filesystem::path(fileName).stem().string();
  // GoogleTest parameter names allow no dots or dashes: "a-b.1.js" has the stem "a-b.1" and
  // becomes "a_b_1".
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace kx::test
