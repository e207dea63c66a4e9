// Folder trees measured, copied and removed through open folders rather
// than full path names, so that a tree deeper than the system's path limit
// is handled like any other, with two folders open at any depth.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace kx::automation {

// The total size of the regular files under `folder`.
std::uintmax_t TreeSize(const std::filesystem::path& folder, std::error_code& error);

// Removes `folder` and everything under it. A symbolic link is removed
// itself, never what it points to. Without `force`, a file without write
// permission stops the removal with permission_denied.
void RemoveTree(const std::filesystem::path& folder, bool force, std::error_code& error);

// Copies what is under `from` into the folder `to`, which is made when
// missing; folders that exist there take the copied items in. An existing
// file is replaced only with `overwrite`, else the copy stops with
// file_exists. Symbolic links are copied as links.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite,
              std::error_code& error);

// Whether `inner` is `outer` or lies somewhere below it.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace kx::automation
