/*
 * Builds a script routine together with its local scope, links parameters into that scope, and
 * takes both down in an order that leaves no link behind. Reading the routine's value runs it.
 */
#include "engine/runtime/fs_iproc.h"

#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_iproc_call.h"
#include "platform/exceptions.h"

namespace kx {

void ThrowStackOverflow() { throw EStackOverflow(runtime::msg::kStackOverflow); }

TfsProcVariable::TfsProcVariable(std::string_view name, bool isFunc, TfsScript* declaringScript,
                                 std::string_view resultTypeName, TfsVarType resultType)
    : TfsCustomVariable(name, resultType, resultTypeName),
      isFunc_(isFunc),
      prog_(std::make_unique<TfsScript>(declaringScript)) {
  SetReadOnly(true);
  if (isFunc) {
    auto result = std::make_unique<TfsVariable>("Result", resultType, resultTypeName);
    // The pointer is taken before the move below empties `result`; the local scope then owns the
    // item, and Call clears and reads it through RefItem.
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

Variant TfsProcVariable::ReadValue() { return Call(); }

}  // namespace kx
