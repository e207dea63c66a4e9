// Running a program: the main block, script functions called by name, and
// the variables that statements set by name.
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_inative.h"
#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_ithread.h"
#include "engine/runtime/fs_istatements.h"
#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/text/message_format.h"

namespace kx {

void TfsScript::ThrowStopped() const { throw EScriptStopped(std::string(runtime::msg::kScriptStopped)); }

void TfsScript::RunMain() {
  TfsStackLimitScope stack(*this);
  // The destructor also runs when the program ends by an exception. The main-program mark is not
  // reset and stays set after the run.
  struct Reset {
    TfsScript& s;
    ~Reset() {
      s.SetExitFlag(false);
      s.running_ = false;
    }
  } reset{*this};
  SetExitFlag(false);
  running_ = true;
  mainProg_ = true;
  WithOutOfMemoryAsException([this] { mainBlock_->Perform(); });
}

// An item found in a parent scope is written there; a new variable is entered in this scope.
void TfsScript::SetVariableValue(std::string_view name, const Variant& value) {
  if (TfsCustomVariable* item = FindItem(name)) {
    item->WriteValue(value);
  } else {
    DeclareVariable(name, "Variant", value);
  }
}

Variant TfsScript::CallScriptFunction(std::string_view name, const Variant& args) {
  // Looks in this scope only, so a parent's routine yields Null.
  auto* routine = dynamic_cast<TfsProcVariable*>(FindOwnItem(name));
  if (!routine) return Variant::Null();
  TfsStackLimitScope stack(*this);
  if (args.IsArray()) {
    // `k` counts parameters from 0 whatever the array's low bound: bounds 1 to 3 fill parameters 0
    // to 2. Parameters beyond the arguments given are not written here.
    for (std::int32_t i = args.LowBound(1), k = 0; i <= args.HighBound(1); ++i, ++k) {
      // With two parameters and three arguments this throws at `k` = 2, after both parameters were
      // written but before the routine runs.
      if (static_cast<std::size_t>(k) >= routine->Count()) {
        throw EListError(FormatMessage(classes::msg::kListIndex, {k}));
      }
      routine->Item(static_cast<std::size_t>(k))->WriteValue(args.GetElement({i}));
    }
  }
  return WithOutOfMemoryAsException([routine] { return routine->ReadValue(); });
}

}  // namespace kx
