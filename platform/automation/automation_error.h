// Run-time errors: the system's numbers and texts (53 "File not found",
// 457 for a key already present, ...), one table for the automation
// objects and the script engines. An object's error reaches its caller as
// the HRESULT 0x800A0000 | number through EXCEPINFO.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/automation_messages.h"
#include "platform/com/unknown.h"

namespace kx::automation {

namespace err {
inline constexpr std::int32_t kInvalidCall = 5;
inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kTypeMismatch = 13;
inline constexpr std::int32_t kBadFileName = 52;
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kBadFileMode = 54;
inline constexpr std::int32_t kDeviceIO = 57;
inline constexpr std::int32_t kFileExists = 58;
inline constexpr std::int32_t kDiskFull = 61;
inline constexpr std::int32_t kPastEndOfFile = 62;
inline constexpr std::int32_t kTooManyFiles = 67;
inline constexpr std::int32_t kDeviceUnavailable = 68;
inline constexpr std::int32_t kPermissionDenied = 70;
inline constexpr std::int32_t kDiskNotReady = 71;
inline constexpr std::int32_t kPathNotFound = 76;
inline constexpr std::int32_t kObjectNotSet = 91;
inline constexpr std::int32_t kCantCreate = 429;
inline constexpr std::int32_t kArgNotOptional = 449;
inline constexpr std::int32_t kKeyExists = 457;
inline constexpr std::int32_t kElementNotFound = 32811;
}  // namespace err


// The system's text for a run-time error number; "" for numbers without one.
std::string_view ErrorText(std::int32_t number);

// The HRESULT that carries a run-time error number.
HRESULT ErrorResult(std::int32_t number);

// What a member throws; Invoke turns it into DISP_E_EXCEPTION.
struct AutomationError {
  std::int32_t number;
};

[[noreturn]] void Fail(std::int32_t number);

// Fills `info` (when given) for `number` and answers DISP_E_EXCEPTION.
HRESULT ReportError(std::int32_t number, EXCEPINFO* info);

}  // namespace kx::automation
