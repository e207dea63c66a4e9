// How JScript words the failures of its engine: Duktape's error classes and
// messages, and the result codes of automation calls, mapped to JScript's
// error numbers and texts.
//
// Number is the low word of JScript's HRESULT (0x800A0000 | number).
// Duktape's message is kept as the description unless JScript has a
// clear equivalent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"
#include "platform/scriptcontrol/script_engine.h"

namespace kx {

// An uncaught value as the engine threw it.
struct DukError {
  bool compile = false;    // raised while compiling the added code
  bool isError = false;    // an Error instance (name, message, lineNumber)
  std::string name;        // its class: "SyntaxError", "TypeError", ...
  std::u16string message;  // its message; for other values their string form
  std::u16string engineMessage;  // the engine's own words when the message is JScript's (else empty)
  std::optional<std::int32_t> number;  // an own numeric `number` property
  std::int32_t line = 0;   // 1-based; 0 when unknown
  bool outOfMemory = false;  // the heap refused an allocation meanwhile
};

// The failure that AddCode or Run reports for `error`; `code` is the added
// source, which gives the failing line of a compilation error.
ScriptFailure TranslateScriptError(const DukError& error, std::u16string_view code);

// The compilation failure of an error that the source pre-pass found:
// JScript's error `number` at `line` (1-based) of `code`.
ScriptFailure SourceFailure(std::int32_t number, std::u16string_view description, std::u16string_view code,
                            std::int32_t line);

// What a script sees of an error the engine raised itself (a TypeError
// of a missing method, a SyntaxError of eval'd code): JScript's error
// number (the low word), its text, and the class JScript files it under
// when that is not the engine's ("TypeError" for an undefined name,
// "Error" for "Out of stack space"; empty otherwise). A regular
// expression that does not compile is 5017, still a SyntaxError.
struct EngineErrorView {
  std::int32_t number = 0;
  std::u16string description;
  std::string_view className;
};
// `name` and `message` as Duktape made them; `source` is the code being
// compiled when a SyntaxError comes from the compiler (may be empty).
EngineErrorView ViewEngineError(std::string_view name, std::u16string_view message, std::u16string_view source);

// The failure of a script stopped by its timeout, at `line`.
ScriptFailure TimeoutFailure(std::int32_t line);

// What a script sees when a call on an automation object fails: the error
// number (an HRESULT, as JScript's `e.number` holds it) and the message.
struct InvokeFailure {
  HRESULT number;
  std::u16string description;
};
InvokeFailure TranslateInvokeFailure(HRESULT hr, const EXCEPINFO& info);

// JScript's HRESULT of error number `number` (0x800A0000 | number).
constexpr HRESULT JScriptHResult(std::int32_t number) {
  return static_cast<HRESULT>(0x800A0000u | (static_cast<std::uint32_t>(number) & 0xFFFFu));
}

}  // namespace kx
