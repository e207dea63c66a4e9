// TScriptControl: Tambrel's thin layer over the system script control
// (platform/scriptcontrol). It takes and gives 8-bit text in the active
// code page, and turns every failure of the control into an EOleException
// raised through Raise, so the exception notifier logs it before the
// script runner catches it and reads the details from Error().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/exceptions.h"
#include "platform/scriptcontrol/script_control.h"

namespace kx::tambrel {

// A failed call of the script control, with its result code.
class EOleException : public EOleError {
 public:
  EOleException(HRESULT code, const std::string& message) : EOleError(message), code_(code) {}
  HRESULT ErrorCode() const { return code_; }
  const char* ClassName() const override { return "EOleException"; }

 private:
  HRESULT code_;
};

class TScriptControl {
 public:
  TScriptControl();
  ~TScriptControl();
  TScriptControl(const TScriptControl&) = delete;
  TScriptControl& operator=(const TScriptControl&) = delete;

  void SetLanguage(std::string_view language);
  void AddObject(std::string_view name, IDispatch* object, bool addMembers);
  // `code` is 8-bit text in the active code page.
  void AddCode(std::string_view code);
  std::int32_t ProcedureCount();
  // 1-based, as the control counts.
  ScriptProcedure Procedure(std::int32_t index1);
  // `args` is a one-dimensional array of Variants.
  Variant Run(std::string_view name, const Variant& args);
  // Runs the procedure (named in UTF-16) with a list of arguments and drops
  // its result unconverted: the event path, where neither is worth a copy.
  void Call(std::u16string_view name, std::span<const Variant> args);

  ScriptError& Error() { return control_->Error(); }

  // The run-time limit of every control created from now on; the
  // component's default unless a test shortens it.
  static void SetDefaultTimeout(std::int32_t ms);
  static std::int32_t DefaultTimeout();
  // The memory cap of every control created from now on: 256 MiB per
  // script unless changed.
  static void SetDefaultMemoryLimit(std::size_t bytes);
  static std::size_t DefaultMemoryLimit();
  // The memory the script's engine holds now.
  std::size_t MemoryUsed() const { return control_->MemoryUsed(); }

 private:
  template <class Body>
  decltype(auto) Guarded(Body body);

  std::unique_ptr<ScriptControl> control_;
};

}  // namespace kx::tambrel
