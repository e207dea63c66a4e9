// The texts the text layer shows, and the file errors that the layers
// above it (streams, INI files) raise alike, in one table.
#pragma once

#include <string>
#include <string_view>

namespace kx::text::msg {

// Code pages.
inline constexpr std::string_view kUnknownCodePage = "unknown code page \"%s\"";
inline constexpr std::string_view kNotSingleByte =
    "code page \"%s\" is not an ASCII-compatible single-byte code page";
inline constexpr std::string_view kCodePageFallback = "kx: %s in KX_CODEPAGE; using UTF-8\n";

// Files (EFOpenError, EFCreateError): the path, then the system's reason.
inline constexpr std::string_view kOpenError = "Cannot open file \"%s\". %s";
inline constexpr std::string_view kCreateError = "Cannot create file \"%s\". %s";

// kOpenError or kCreateError for `path` and the reason of errno `error`.
std::string FileError(std::string_view pattern, std::string_view path, int error);

}  // namespace kx::text::msg
