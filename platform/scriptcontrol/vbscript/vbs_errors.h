// The errors of the VBScript engine: one exception type for compilation
// and run-time errors, and VBScript's numbers and texts for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/automation_error.h"
#include "platform/com/types.h"

namespace kx::vbs {

// VBScript's error numbers that the engine raises itself.
namespace err {
inline constexpr std::int32_t kInvalidCall = 5;
inline constexpr std::int32_t kOverflow = 6;
inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kSubscript = 9;
inline constexpr std::int32_t kFixedArray = 10;
inline constexpr std::int32_t kDivByZero = 11;
inline constexpr std::int32_t kTypeMismatch = 13;
inline constexpr std::int32_t kOutOfStack = 28;
inline constexpr std::int32_t kSubNotDefined = 35;
inline constexpr std::int32_t kObjectNotSet = 91;
inline constexpr std::int32_t kForNotInit = 92;
inline constexpr std::int32_t kInvalidNull = 94;
inline constexpr std::int32_t kObjectRequired = 424;
inline constexpr std::int32_t kCantCreate = 429;
inline constexpr std::int32_t kNoSuchMember = 438;
inline constexpr std::int32_t kNoSuchAction = 445;
inline constexpr std::int32_t kNoNamedArgs = 446;
inline constexpr std::int32_t kArgNotOptional = 449;
inline constexpr std::int32_t kWrongArgs = 450;
inline constexpr std::int32_t kNotCollection = 451;
inline constexpr std::int32_t kUndefined = 500;
inline constexpr std::int32_t kIllegalAssign = 501;
inline constexpr std::int32_t kClassNotDefined = 506;
inline constexpr std::int32_t kRegExpSyntax = 5017;
inline constexpr std::int32_t kElementNotFound = 32811;
// Compilation errors.
inline constexpr std::int32_t kSyntax = 1002;
inline constexpr std::int32_t kExpectedColon = 1003;
inline constexpr std::int32_t kExpectedLParen = 1005;
inline constexpr std::int32_t kExpectedRParen = 1006;
inline constexpr std::int32_t kExpectedRBracket = 1007;
inline constexpr std::int32_t kExpectedIdent = 1010;
inline constexpr std::int32_t kExpectedEqual = 1011;
inline constexpr std::int32_t kExpectedIf = 1012;
inline constexpr std::int32_t kExpectedTo = 1013;
inline constexpr std::int32_t kExpectedEnd = 1014;
inline constexpr std::int32_t kExpectedFunction = 1015;
inline constexpr std::int32_t kExpectedSub = 1016;
inline constexpr std::int32_t kExpectedThen = 1017;
inline constexpr std::int32_t kExpectedWend = 1018;
inline constexpr std::int32_t kExpectedLoop = 1019;
inline constexpr std::int32_t kExpectedNext = 1020;
inline constexpr std::int32_t kExpectedCase = 1021;
inline constexpr std::int32_t kExpectedSelect = 1022;
inline constexpr std::int32_t kExpectedExpression = 1023;
inline constexpr std::int32_t kExpectedStatement = 1024;
inline constexpr std::int32_t kExpectedEndOfStatement = 1025;
inline constexpr std::int32_t kExpectedInteger = 1026;
inline constexpr std::int32_t kExpectedWhileUntil = 1027;
inline constexpr std::int32_t kExpectedWhileUntilEnd = 1028;
inline constexpr std::int32_t kInvalidNumber = 1031;
inline constexpr std::int32_t kInvalidChar = 1032;
inline constexpr std::int32_t kUnterminatedString = 1033;
inline constexpr std::int32_t kInvalidMe = 1037;
inline constexpr std::int32_t kLoopWithoutDo = 1038;
inline constexpr std::int32_t kInvalidExit = 1039;
inline constexpr std::int32_t kInvalidForVar = 1040;
inline constexpr std::int32_t kNameRedefined = 1041;
inline constexpr std::int32_t kMustBeFirst = 1042;
inline constexpr std::int32_t kNoParens = 1044;
inline constexpr std::int32_t kExpectedLiteral = 1045;
inline constexpr std::int32_t kExpectedIn = 1046;
inline constexpr std::int32_t kExpectedClass = 1047;
inline constexpr std::int32_t kInsideClass = 1048;
inline constexpr std::int32_t kExpectedLetSetGet = 1049;
inline constexpr std::int32_t kExpectedProperty = 1050;
inline constexpr std::int32_t kInconsistentArgs = 1051;
inline constexpr std::int32_t kMultipleDefault = 1052;
inline constexpr std::int32_t kInitTermArgs = 1053;
inline constexpr std::int32_t kPropertyNeedsArg = 1054;
inline constexpr std::int32_t kUnexpectedNext = 1055;
inline constexpr std::int32_t kDefaultPublic = 1057;
inline constexpr std::int32_t kDefaultPropertyGet = 1058;
}  // namespace err

// One VBScript error on its way out. Run-time errors get their position
// from the statement that was running when they pass it.
struct VbsError {
  std::int32_t number = 0;
  std::u16string description;
  std::u16string source;  // empty: VBScript's own source text for the kind
  // The name the error is about ("Variable is undefined: 'x'" in the
  // control's Error; Err.Description has the text alone).
  std::u16string name;
  std::int32_t line = 0;    // 1-based; 0 until known
  std::int32_t column = 0;  // 0-based
  bool positioned = false;
  bool compile = false;
  // The timeout: no On Error handler may swallow it.
  bool fatal = false;
};

// VBScript's text for error `number` (its own compilation texts, the
// platform's run-time texts); "Unknown runtime error" for others.
std::string_view ErrorText(std::int32_t number);

// Raises run-time error `number` with its standard text.
[[noreturn]] void Throw(std::int32_t number);
[[noreturn]] void Throw(std::int32_t number, std::u16string description);
// The standard text, about `name`.
[[noreturn]] void ThrowNamed(std::int32_t number, std::u16string name);
// The description with its name, as the control reports it.
std::u16string FullDescription(const VbsError& error);

// The HRESULT that Err.Number of a VBScript error stands for, and back:
// small numbers are 0x800A0000 | n, others are HRESULTs already.
HRESULT ErrorHResult(std::int32_t number);
std::int32_t ErrorNumberOf(HRESULT hr);

namespace msg {
// ScriptError.Source of VBScript's errors.
inline constexpr std::string_view kCompileSource = "VBScript compilation error";
inline constexpr std::string_view kRuntimeSource = automation::msg::kRunTimeSource;
// The text of an error number that no table knows.
inline constexpr std::string_view kUnknownRuntimeError = "Unknown runtime error";
}  // namespace msg

}  // namespace kx::vbs
