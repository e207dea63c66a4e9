// TfsProcVariable: a script routine. Its parameters are its entries and
// are also entered in its local scope; its locals, constants and nested
// routines live in the local scope, whose main block is the body. Locals
// live in the items, not in a stack frame, so a recursive call saves and
// restores them around itself (TfsDesignator::EvaluatePath).
#pragma once

#include <memory>
#include <string_view>

#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iitems.h"

namespace kx {

class TfsProcVariable final : public TfsCustomVariable {
 public:
  TfsProcVariable(std::string_view name, bool isFunc, TfsScript* declaringScript,
                  std::string_view resultTypeName, TfsVarType resultType);
  ~TfsProcVariable() override;

  // Calls the routine with the values already in its parameters; the
  // function's Result, or Null for a procedure.
  Variant ReadValue() override;
  // ReadValue without the virtual call; defined in fs_iproc_call.h for the
  // callers that inline it.
  Variant Call();

  bool Executing() const { return executing_; }
  bool IsFunc() const { return isFunc_; }
  TfsScript& Prog() { return *prog_; }
  // Appends a parameter and enters it in the local scope.
  TfsParamItem* AddParam(std::unique_ptr<TfsParamItem> param);

 private:
  bool executing_ = false;
  bool isFunc_;
  std::unique_ptr<TfsScript> prog_;
};

// How deep script calls may nest on one thread before "Stack overflow" is
// raised. A thread that runs scripts needs kScriptStackBytes of stack.
inline constexpr int kMaxScriptCallDepth = 5000;
inline constexpr std::size_t kScriptStackBytes = std::size_t{256} << 20;

// Raises the "Stack overflow" script error.
[[noreturn]] void ThrowStackOverflow();

}  // namespace kx
