#include "engine/runtime/fs_iproc.h"

#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_istatements.h"
#include "platform/exceptions.h"

namespace kx {

namespace {

thread_local int callDepth = 0;

// Counts one level of script call for the current thread.
class CallDepthGuard {
 public:
  CallDepthGuard() {
    if (++callDepth > kMaxScriptCallDepth) {
      --callDepth;
      throw EStackOverflow(fs_msg::kStackOverflow);
    }
  }
  ~CallDepthGuard() { --callDepth; }
  CallDepthGuard(const CallDepthGuard&) = delete;
  CallDepthGuard& operator=(const CallDepthGuard&) = delete;
};

}  // namespace

TfsProcVariable::TfsProcVariable(std::string_view name, bool isFunc, TfsScript* declaringScript,
                                 std::string_view resultTypeName, TfsVarType resultType)
    : TfsCustomVariable(name, resultType, resultTypeName),
      isFunc_(isFunc),
      prog_(std::make_unique<TfsScript>(declaringScript)) {
  SetReadOnly(true);
  if (isFunc) {
    auto result = std::make_unique<TfsVariable>("Result", resultType, resultTypeName);
    SetRefItem(result.get());
    prog_->AddItem("Result", std::move(result));
  }
}

TfsProcVariable::~TfsProcVariable() {
  // The local scope only links the parameters; free it before them.
  prog_.reset();
  Clear();
}

TfsParamItem* TfsProcVariable::AddParam(std::unique_ptr<TfsParamItem> param) {
  TfsParamItem* raw = param.get();
  Append(std::move(param));
  prog_->AddItemLink(raw->Name(), raw);
  return raw;
}

Variant TfsProcVariable::ReadValue() {
  CallDepthGuard depth;
  struct Restore {
    TfsProcVariable& proc;
    bool executing;
    ~Restore() {
      proc.prog_->SetExitFlag(false);
      proc.prog_->SetRunning(false);
      proc.executing_ = executing;
    }
  } restore{*this, executing_};
  executing_ = true;
  if (isFunc_) RefItem()->Value() = Variant();
  prog_->SetExitFlag(false);
  prog_->SetRunning(true);
  prog_->MainBlock().Perform();
  return isFunc_ ? RefItem()->Value() : Variant::Null();
}

}  // namespace kx
