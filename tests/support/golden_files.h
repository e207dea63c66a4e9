// What the golden-script tests share: the folder's scripts in order, the
// expectations a script writes in its comments, and a test name per file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kx::test {

// The names of the files in `dir` ending in `extension` (".js"), sorted.
std::vector<std::string> FilesWithExtension(const std::filesystem::path& dir, std::string_view extension);

// A script's comments: every "<mark>expect: TEXT" in order, and the text
// of the last "<mark>expect error: TEXT" (empty: the script must not fail).
// `mark` is the language's comment opener with its space ("// ", "' ").
struct GoldenExpectations {
  std::vector<std::string> lines;
  std::string error;
};
GoldenExpectations ReadExpectations(std::string_view text, std::string_view mark);

// The file name without its extension, every character but a letter or a
// digit as '_': a name GoogleTest accepts.
std::string GoldenTestName(const std::string& fileName);

}  // namespace kx::test
