// ScriptEngine: the one small interface behind which each language of the
// script control lives (JScript now; VBScript plugs in beside it).
//
// An engine reports a failure by throwing ScriptFailure; the control copies
// it into its Error and raises EScriptControlError, the one place where a
// failure becomes what callers see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/scriptcontrol/script_control.h"
#include "platform/variant/variant.h"

namespace kx {

struct ScriptFailure {
  HRESULT code = E_FAIL;  // the member's result code
  ScriptError error;      // Number 0 when it is not a script error
  std::string message;    // UTF-8 text for EScriptControlError
};

class ScriptEngine {
 public:
  virtual ~ScriptEngine() = default;

  // The longest uninterrupted run of script code in ms; below 1: no limit.
  virtual void SetTimeout(std::int32_t ms) = 0;
  // The most memory the engine may hold, in bytes; an engine that keeps no
  // count of its own ignores it.
  virtual void SetMemoryLimit(std::size_t /*bytes*/) {}
  // The memory the engine holds now, in bytes (0 when it keeps no count).
  virtual std::size_t MemoryUsed() const { return 0; }
  // `name` is a valid identifier not added before; `object` is not null.
  virtual void AddObject(std::u16string_view name, IDispatch* object, bool addMembers) = 0;
  virtual void AddCode(std::u16string_view code) = 0;
  virtual std::vector<ScriptProcedure> Procedures() = 0;
  // Stores the procedure's result in `result`; null: the result is dropped
  // without converting it.
  virtual void Run(std::u16string_view name, std::span<const Variant> args, Variant* result) = 0;
};

// Creates the engine for `language` (compared ignoring case) and stores the
// language's registered spelling in `canonical`; null for unknown names.
std::unique_ptr<ScriptEngine> CreateScriptEngine(std::u16string_view language,
                                                 std::u16string& canonical);

}  // namespace kx
