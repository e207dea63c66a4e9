// Whole-file reads and writes for tests: bytes in, bytes out, no newline
// translation.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kx::test {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Writes `text` as the whole file, making its folder first.
void WriteFile(const std::filesystem::path& path, std::string_view text);

}  // namespace kx::test
