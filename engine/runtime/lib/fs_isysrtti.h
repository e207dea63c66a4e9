// The standard module: the base vocabulary of every script (type names,
// True/False/nil/Null, the variant type codes, the exception variables,
// the string and array indexing helpers) and the standard routines.
#pragma once

#include <memory>
#include <string>

#include "engine/runtime/fs_iclasses.h"

namespace kx {

class TfsSysFunctions : public TfsRTTIModule {
 public:
  // Registers everything into `script`; the module keeps no other state.
  explicit TfsSysFunctions(TfsScript& script);

  // Puts the module in front of the process-wide module list unless it is
  // there already. Runs when the runtime starts; hosts that link the
  // runtime statically call it too, so the linker keeps this module.
  static void Register();
  static std::unique_ptr<TfsRTTIModule> Make(TfsScript& script);

  // Routine categories, stored on the method items for tools that list them.
  const std::string catConv = "ctConv";
  const std::string catDate = "ctDate";
  const std::string catFormat = "ctFormat";
  const std::string catMath = "ctMath";
  const std::string catOther = "ctOther";
  const std::string catStr = "ctString";

 private:
  void DeclareTypes();
  void DeclareConstants();
  void DeclareHelpers();
  void DeclareVariables();
  void DeclareRoutines();
  void DeclareVarTypeCodes();
};

}  // namespace kx
