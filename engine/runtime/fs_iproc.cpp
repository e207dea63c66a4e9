#include "engine/runtime/fs_iproc.h"

#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_istatements.h"
#include "platform/exceptions.h"

namespace kx {

namespace {

// Counts one level of script call.
class CallDepthGuard {
 public:
  CallDepthGuard(int& depth, const char* stackLimit) : depth_(depth) {
    // The depth limit, and the thread's own stack where it is shorter than
    // the depth needs: either way a script error, never a crash.
    char here;
    if (++depth_ > kMaxScriptCallDepth || (stackLimit && &here < stackLimit)) {
      --depth_;
      throw EStackOverflow(fs_msg::kStackOverflow);
    }
  }
  ~CallDepthGuard() { --depth_; }
  CallDepthGuard(const CallDepthGuard&) = delete;
  CallDepthGuard& operator=(const CallDepthGuard&) = delete;

 private:
  int& depth_;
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
  CallDepthGuard depth(prog_->CallDepth(), prog_->StackLimit());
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
