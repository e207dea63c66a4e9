// ScriptControl: our stand-in for the operating system's script control,
// the component that runs a user's JScript (and later VBScript) for the
// script-host plug-in. It offers the members that plug-in relies on and no
// more:
//
//   ScriptControl control;
//   control.SetLanguage(u"JScript");
//   control.AddObject(u"KX", kx, false);   // scripts call KX.DoAction(...)
//   control.AddCode(text);                 // runs the top-level code
//   control.Procedures().Item(1).Name();   // the functions the code defines
//   Variant result = control.Run(u"EventRaised", args);
//
// Every failing member fills Error() and then throws EScriptControlError,
// so a caller's catch block reads the details from Error(). Strings are
// UTF-16, as the component's are; the caller converts with its code page.
//
// One control runs one script engine on the calling thread; it is not
// shared between threads. Calls into the host objects happen synchronously
// inside AddCode and Run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/types.h"
#include "platform/com/unknown.h"
#include "platform/exceptions.h"
#include "platform/variant/variant.h"

namespace kx {

class ScriptEngine;    // platform/scriptcontrol/script_engine.h (private)
struct ScriptFailure;  // the same

// Raised by every failing member of ScriptControl, after Error() is filled.
// Code() is the failure's HRESULT; the message is the text a caller can
// log: the error's description for script errors, otherwise the text of
// the HRESULT (for example "Unknown name." for Run of a missing procedure).
class EScriptControlError : public Exception {
 public:
  EScriptControlError(HRESULT code, const std::string& message)
      : Exception(message), code_(code) {}
  HRESULT Code() const { return code_; }
  const char* ClassName() const override { return "EScriptControlError"; }

 private:
  HRESULT code_;
};

// The details of the last failure. Number is 0 when the failure was not a
// script error (no language, a procedure name that does not exist, ...).
class ScriptError {
 public:
  std::int32_t Number() const { return number_; }
  // "JScript compilation error" or "JScript runtime
  // error" for script errors; empty otherwise.
  const std::u16string& Source() const { return source_; }
  const std::u16string& Description() const { return description_; }
  // The failing source line for compilation errors; empty for run-time ones.
  const std::u16string& Text() const { return text_; }
  std::int32_t Line() const { return line_; }      // 1-based; 0 when unknown
  std::int32_t Column() const { return column_; }  // 0-based; 0 when unknown
  void Clear() { *this = ScriptError(); }

  // Filled by the control (and its engines) when a member fails.
  void Set(std::int32_t number, std::u16string source, std::u16string description,
           std::u16string text, std::int32_t line, std::int32_t column) {
    number_ = number;
    source_ = std::move(source);
    description_ = std::move(description);
    text_ = std::move(text);
    line_ = line;
    column_ = column;
  }

 private:
  std::int32_t number_ = 0;
  std::u16string source_;
  std::u16string description_;
  std::u16string text_;
  std::int32_t line_ = 0;
  std::int32_t column_ = 0;
};

// One function that the added code defines at top level.
class ScriptProcedure {
 public:
  ScriptProcedure(std::u16string name, std::int32_t numArgs, bool hasReturnValue)
      : name_(std::move(name)), numArgs_(numArgs), hasReturnValue_(hasReturnValue) {}
  const std::u16string& Name() const { return name_; }
  std::int32_t NumArgs() const { return numArgs_; }  // declared parameters
  bool HasReturnValue() const { return hasReturnValue_; }

 private:
  std::u16string name_;
  std::int32_t numArgs_;
  bool hasReturnValue_;
};

// The procedures of the code added so far, in definition order.
class ScriptProcedures {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // 1-based; an index outside 1..Count throws EScriptControlError.
  const ScriptProcedure& Item(std::int32_t index1) const;

  void Assign(std::vector<ScriptProcedure> items) { items_ = std::move(items); }

 private:
  std::vector<ScriptProcedure> items_;
};

class ScriptControl {
 public:
  // The component's default limit of one uninterrupted script run.
  static constexpr std::int32_t kDefaultTimeout = 10000;
  // A Timeout of this value (or any value below 1) lets scripts run for ever.
  static constexpr std::int32_t kNoTimeout = -1;

  ScriptControl();
  ~ScriptControl();
  ScriptControl(const ScriptControl&) = delete;
  ScriptControl& operator=(const ScriptControl&) = delete;

  // Selects the engine by name, ignoring case ("JScript", "JavaScript",
  // "ECMAScript"). A known name starts a fresh engine: code and objects
  // added before are dropped. An unknown name fails with "Invalid property
  // value" (380) and keeps the previous language and engine.
  void SetLanguage(std::u16string_view name);
  // The registered spelling of the selected language; empty before any.
  std::u16string Language() const;

  // The longest time in milliseconds that one call of AddCode or Run may
  // spend running script code; time spent inside host objects' calls does
  // not count. A script that runs longer is stopped with a run-time error
  // that its own try/catch cannot swallow.
  void SetTimeout(std::int32_t ms) { timeout_ = ms; }
  std::int32_t Timeout() const { return timeout_; }

  // The most memory the engine of this control may hold, in bytes (default
  // 256 MiB). A script that needs more fails with JScript's run-time error
  // "Out of memory" (7); an engine that cannot even start under the cap
  // fails the member that needed it with E_OUTOFMEMORY.
  static constexpr std::size_t kDefaultMemoryLimit = std::size_t{256} << 20;
  void SetMemoryLimit(std::size_t bytes) { memoryLimit_ = bytes; }
  std::size_t MemoryLimit() const { return memoryLimit_; }
  // The memory the engine holds now (0 before it has run any code).
  std::size_t MemoryUsed() const;

  // Makes `object` reachable from scripts under `name`; the control keeps a
  // reference until the engine goes. Calls on it go through its IDispatch.
  // `addMembers` would expose its members as globals too: without type
  // information they cannot be listed, so only the name is added.
  void AddObject(std::u16string_view name, IDispatch* object, bool addMembers);

  // Takes in code and runs its top-level statements.
  void AddCode(std::u16string_view code);

  // The functions defined so far; valid until the next member call.
  const ScriptProcedures& Procedures();

  // Calls the procedure `name` (letter case as defined) with the elements of
  // `args` (a one-dimensional array of Variants, possibly empty, or Empty
  // for no arguments) and returns its result.
  Variant Run(std::u16string_view name, const Variant& args);
  // Run for a caller that has the arguments as a list and no use for the
  // result, which is then not converted (an event handler's answer).
  void Call(std::u16string_view name, std::span<const Variant> args);

  // The last failure; a member that succeeds leaves it as it was, so the
  // caller reads it and then Clear()s it.
  ScriptError& Error() { return error_; }
  const ScriptError& Error() const { return error_; }

 private:
  ScriptEngine& RequireEngine();
  // Fills Error() and raises: the one place where failures leave the control.
  [[noreturn]] void Raise(const ScriptFailure& failure);
  [[noreturn]] void Fail(HRESULT code, std::string_view message);
  // Runs one engine call, turning whatever it raises into Raise.
  template <class Body>
  auto Guarded(Body&& body) -> decltype(body());

  std::unique_ptr<ScriptEngine> engine_;
  std::u16string language_;
  std::vector<std::u16string> objectNames_;
  std::int32_t timeout_ = kDefaultTimeout;
  std::size_t memoryLimit_ = kDefaultMemoryLimit;
  ScriptError error_;
  ScriptProcedures procedures_;
};

}  // namespace kx
